// The tree's window operations in the native build: no tree has a window,
// so the items exist only as numbered handles in the record.
#include "modules/tree.h"

namespace tivar::tr {

bool create(TreeRecord&, const WindowRecord&) { return true; }
std::uintptr_t insert(TreeRecord& r, std::uintptr_t, std::uintptr_t, const std::string&, int, int) {
    static std::uintptr_t next = 0;
    (void)r;
    return ++next;
}
void addImageFile(TreeRecord&, const std::string&) {}
void setImages(TreeRecord&, std::uintptr_t, int, int) {}
std::uintptr_t selectedItem(const TreeRecord&) { return 0; }
void toggle(TreeRecord&, std::uintptr_t) {}
void deleteAll(TreeRecord&) {}

}  // namespace tivar::tr
