// The tree (type 17, "ДЕРЕВО" / "TREEVIEW"): a tree view whose items the
// program addresses by number. Its record and members (tree.cpp) are the
// same in both builds; the window operations are Win32 in tivar.exe
// (tree_win32.cpp) and only keep the record in the native build
// (tree_stub.cpp).
#pragma once
#include <cstdint>
#include <string>

#include "core/symbols.h"
#include "modules/control_record.h"

namespace tivar {

void installTreeModule(OperationHandler* table, ModuleDispatcher* dispatchers);

constexpr int kTreeItemLimit = 1023;     // item numbers 1-1023
constexpr int kTreeImageFileLimit = 15;  // image files 1-15

struct TreeRecord : ControlRecord {
    std::uintptr_t items[kTreeItemLimit + 1] = {};  // entry n: the handle of item n (0 unused)
    std::int32_t itemCount = 0;                     // items in the tree
    std::uintptr_t lastTopItem = 0;                 // the top-level item "Добавить" added last
    std::uintptr_t imageList = 0;
    std::int32_t imageFileCount = 0;
    std::string imageFiles[kTreeImageFileLimit + 1];  // slot n: the file of image n - 1
};

int treeDispatcher();
void makeTreeRecord(int instance, int typeIndex);
void resetTreeRecord(int typeIndex);

namespace tr {

bool create(TreeRecord& r, const WindowRecord& parent);
// Inserts an item under `parent` (0: top level) after `after` (0: first);
// its handle, 0 on failure.
std::uintptr_t insert(TreeRecord& r, std::uintptr_t parent, std::uintptr_t after, const std::string& text, int image,
                      int selectedImage);
// Loads the bitmap file into the image list (set as the tree's images).
void addImageFile(TreeRecord& r, const std::string& path);
void setImages(TreeRecord& r, std::uintptr_t item, int image, int selectedImage);  // -1: unchanged
std::uintptr_t selectedItem(const TreeRecord& r);
void toggle(TreeRecord& r, std::uintptr_t item);
void deleteAll(TreeRecord& r);

}  // namespace tr

}  // namespace tivar
