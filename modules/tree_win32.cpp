// The tree's window operations with the common tree view (tivar.exe).
#include <windows.h>
#include <commctrl.h>

#include "modules/framework.h"
#include "modules/tree.h"
#include "modules/win32_support.h"
#include "platform/win32/win32_handles.h"

namespace tivar::tr {

namespace {

// Carries out the tree operations as messages to a common tree view. Item handles travel through
// the record as plain integers and are turned back into HTREEITEM here. create has to come first,
// as it makes both the window and the image list; without a window the item operations do nothing
// and report 0 where they return a handle.
HWND tree(const TreeRecord& r) { return reinterpret_cast<HWND>(r.window); }
HTREEITEM item(std::uintptr_t h) { return reinterpret_cast<HTREEITEM>(h); }

}  // namespace

bool create(TreeRecord& r, const WindowRecord& parent) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    HWND h = createChildControl(r, parent, WC_TREEVIEWW, L"Tree View", WS_EX_CLIENTEDGE,
                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | TVS_SHOWSELALWAYS |
                                    TVS_LINESATROOT | TVS_HASLINES | TVS_HASBUTTONS,
                                false);
    if (!h) return false;
    // Made once per record and kept when the window is made again. The last two numbers are the
    // starting room and the growth, not a limit, so the 15 files a record may name fit.
    if (!r.imageList) r.imageList = reinterpret_cast<std::uintptr_t>(ImageList_Create(16, 16, ILC_COLOR32, 10, 10));
    return true;
}

std::uintptr_t insert(TreeRecord& r, std::uintptr_t parent, std::uintptr_t after, const std::string& text, int image,
                      int selectedImage) {
    if (!r.window) return 0;
    std::wstring t = wideText(text);  // wide: right whatever the system's code page
    TVINSERTSTRUCTW is{};
    is.hParent = parent ? item(parent) : TVI_ROOT;
    // Three cases: all ones puts the item last, another nonzero value after that item, and 0
    // first.
    is.hInsertAfter = after == ~std::uintptr_t(0) ? TVI_LAST : after ? item(after) : TVI_FIRST;
    // The control ignores the text or image fields whose flags are missing here.
    is.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    // The structure wants a writable pointer; the control copies the text, so the local string may
    // end with this function.
    is.item.pszText = &t[0];
    is.item.iImage = image;
    is.item.iSelectedImage = selectedImage;
    return static_cast<std::uintptr_t>(SendMessageW(tree(r), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&is)));
}

void addImageFile(TreeRecord& r, const std::string& path) {
    std::wstring file = wideText(path);
    // The image list keeps a copy of the bitmap.
    win32::ScopedBitmap bitmap(
        static_cast<HBITMAP>(LoadImageW(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
    HIMAGELIST list = reinterpret_cast<HIMAGELIST>(r.imageList);
    // The bitmap's width decides how many images are added: 16 pixels make one, the number imageOf
    // counts for each file.
    if (list) ImageList_Add(list, bitmap.get(), nullptr);
    bitmap.reset();
    // The tree view does not own this list, so destroying the window leaves it usable.
    if (r.window && list) SendMessageW(tree(r), TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(list));
}

void setImages(TreeRecord& r, std::uintptr_t h, int image, int selectedImage) {
    if (!r.window) return;
    TVITEMW it{};
    it.hItem = item(h);
    // With image -1 the TVIF_IMAGE flag is left out, so the control keeps the normal image and
    // changes only the selected one.
    it.mask = TVIF_HANDLE | TVIF_SELECTEDIMAGE | (image >= 0 ? TVIF_IMAGE : 0);
    it.iImage = image;
    it.iSelectedImage = selectedImage;
    SendMessageW(tree(r), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it));
}

std::uintptr_t selectedItem(const TreeRecord& r) {
    if (!r.window) return 0;
    return static_cast<std::uintptr_t>(SendMessageW(tree(r), TVM_GETNEXTITEM, TVGN_CARET, 0));
}

void toggle(TreeRecord& r, std::uintptr_t h) {
    if (r.window) SendMessageW(tree(r), TVM_EXPAND, TVE_TOGGLE, static_cast<LPARAM>(h));
}

void deleteAll(TreeRecord& r) {
    if (r.window) SendMessageW(tree(r), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
}

}  // namespace tivar::tr
