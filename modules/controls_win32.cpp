// The controls' window operations with Win32 (see controls.h): creation
// styles, texts, selections, the text box's files, the picture button, and
// the colours the "Window" procedure gives a label and a text box.
#include <windows.h>
#include <olectl.h>

#include <new>
#include <vector>

#include "core/values.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "modules/controls.h"
#include "modules/framework.h"
#include "modules/win32_support.h"
#include "modules/window_system.h"
#include "platform/win32/win32_handles.h"

namespace tivar::co {

namespace {

// Carries out the window operations of the controls with Win32. Each creation function turns the
// record's fields into a window class and styles for createChildControl; the text, selection and
// message helpers then work on the handle and do nothing, or answer zero or an empty text, when it
// is 0. Colours take another path: install registers handlers by control type, and a handler finds
// the record by its instance number, sets up the device context and returns a background brush.
// The picture control is drawn on that same path, its image being loaded at the first call and
// kept in the record.
constexpr DWORD kBoxLimit = 1048575;

// The message numbers the portable members send.
static_assert(LB_ADDSTRING == 0x180 && LB_INSERTSTRING == 0x181 && LB_DELETESTRING == 0x182 &&
              LB_RESETCONTENT == 0x184 && LB_SETCURSEL == 0x186 && LB_GETCURSEL == 0x188 && LB_GETTEXT == 0x189 &&
              LB_GETTEXTLEN == 0x18A && LB_GETCOUNT == 0x18B);
// Callers pass these numbers to send, sendText and itemText as plain unsigned values, so a
// difference from the Windows headers would go unnoticed until a wrong message was sent; here it
// stops the build.
static_assert(CB_ADDSTRING == 0x143 && CB_DELETESTRING == 0x144 && CB_GETCOUNT == 0x146 && CB_GETCURSEL == 0x147 &&
              CB_GETLBTEXT == 0x148 && CB_GETLBTEXTLEN == 0x149 && CB_RESETCONTENT == 0x14B && CB_SETCURSEL == 0x14E);
static_assert(WM_CUT == 0x300 && WM_COPY == 0x301 && WM_PASTE == 0x302 && EM_SETSEL == 0xB1 && EM_LINEINDEX == 0xBB &&
              EM_SCROLLCARET == 0xB7 && EM_UNDO == 0xC7 && EM_LINEFROMCHAR == 0xC9 && EM_SETREADONLY == 0xCF &&
              BM_GETCHECK == 0xF0 && BM_SETCHECK == 0xF1);

// The dynamic_cast gives null both for an instance without a record and for a record of another
// type; no colours are set then.
HBRUSH labelColours(int instance, HWND, HDC dc, UINT) {
    LabelRecord* r = dynamic_cast<LabelRecord*>(recordOfInstance(instance));
    if (!r) return nullptr;
    SetBkColor(dc, r->backColor);
    SetTextColor(dc, r->foreColor);
    // On the button face the parent's background shows through.
    SetBkMode(dc, r->backColor == GetSysColor(COLOR_BTNFACE) ? TRANSPARENT : OPAQUE);
    // Windows fills the control's background with the returned brush. The stock null brush paints
    // nothing, so with the transparent mode the parent's background stays visible.
    return reinterpret_cast<HBRUSH>(r->backBrush);
}

HBRUSH textBoxColours(int instance, HWND control, HDC dc, UINT) {
    TextBoxRecord* r = dynamic_cast<TextBoxRecord*>(recordOfInstance(instance));
    if (!r) return nullptr;
    SetBkColor(dc, r->backColor);
    SetTextColor(dc, r->foreColor);
    // Read from the live window and not from the record, so a later EM_SETREADONLY or a disabled
    // control counts at the next repaint. Without the opaque mode backColor is not painted behind
    // the letters and only the brush shows there.
    bool editable = IsWindowEnabled(control) && !(GetWindowLongW(control, GWL_STYLE) & ES_READONLY);
    SetBkMode(dc, editable ? OPAQUE : TRANSPARENT);
    return reinterpret_cast<HBRUSH>(r->backBrush);
}

// Serves both the check box and the option button, which share ChoiceRecord. The text is drawn
// transparently, so the visible background comes from backBrush: a change of backColor shows only
// when the brush is replaced too.
HBRUSH choiceColours(int instance, HWND, HDC dc, UINT) {
    ChoiceRecord* r = dynamic_cast<ChoiceRecord*>(recordOfInstance(instance));
    if (!r) return nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, r->backColor);
    SetTextColor(dc, r->foreColor);
    return reinterpret_cast<HBRUSH>(r->backBrush);
}

// The whole file in a movable memory block, its size in `size`; an empty
// block and the failure's text in `failure` when it cannot be had. The file
// is closed when this returns, before any report.
win32::ScopedGlobal readIntoBlock(const std::string& path, DWORD& size, const char*& failure) {
    // Share mode 0: the open fails while another program holds the file open, and others are kept
    // out until the handle is closed.
    win32::ScopedFile file(
        CreateFileW(wideText(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        failure = "Could not read file";
        return {};
    }
    size = GetFileSize(file.get(), nullptr);
    if (size == INVALID_FILE_SIZE) {
        failure = "File seems to be empty";
        return {};
    }
    // At least one byte is asked for, because a movable block of size 0 is created discarded and
    // could not be locked. An empty file thus passes through here with `size` 0.
    win32::ScopedGlobal block(GlobalAlloc(GMEM_MOVEABLE, size ? size : 1));
    if (!block) {
        failure = "Could not allocate memory for image";
        return {};
    }
    void* data = GlobalLock(block.get());
    if (!data) {
        failure = "Could not lock memory for image";
        return {};
    }
    DWORD got = 0;
    BOOL read = ReadFile(file.get(), data, size, &got, nullptr);
    // Unlocked before the result is looked at, so the block is unlocked on the failure path as
    // well as on success.
    GlobalUnlock(block.get());
    if (!read) {
        failure = "Could not read file";
        return {};
    }
    return block;
}

// The image loader: the whole file into a movable memory block, a stream
// over it, a picture from the stream; failures reported, no picture.
IPicture* loadImage(const std::string& path) {
    DWORD size = 0;
    const char* failure = nullptr;
    win32::ScopedGlobal block = readIntoBlock(path, size, failure);
    if (!block) {
        reportText(failure);
        return nullptr;
    }
    win32::ComPtr<IStream> stream;
    // TRUE hands the block to the stream, which frees it at its last release. From then on
    // ScopedGlobal must let go of it, or it would be freed twice; when no stream was made the
    // block is still ours and is freed before the message.
    if (FAILED(CreateStreamOnHGlobal(block.get(), TRUE, stream.out())) || !stream) {
        block.reset();
        reportText("CreateStreamOnHGlobal() failed");
        return nullptr;
    }
    block.release();  // the stream frees it
    IPicture* picture = nullptr;
    HRESULT loaded =
        OleLoadPicture(stream.get(), static_cast<LONG>(size), FALSE, IID_IPicture, reinterpret_cast<void**>(&picture));
    // The stream, and the block with it, is dropped as soon as the picture has been read, before
    // any report.
    stream.reset();
    if (FAILED(loaded)) return nullptr;
    if (!picture) reportText("Could not load image (pgpPicture failure)");
    return picture;
}

// Himetric units are hundredths of a millimetre, 2540 to the inch, and the divisor matches 96
// pixels per inch whatever the screen's setting. Example: 2540 / 26.4579 = 96.0016, so 96 pixels.
int pixelsOf(OLE_XSIZE_HIMETRIC himetric) { return static_cast<int>(roundHalfUp(himetric / 26.4579)); }

// The picture is drawn at its natural size from the top-left corner,
// clipped to the control.
HBRUSH pictureColours(int instance, HWND, HDC dc, UINT) {
    PictureRecord* r = dynamic_cast<PictureRecord*>(recordOfInstance(instance));
    if (!r || r->picturePath.empty()) return nullptr;
    if (!r->loadTried) {
        // Marked first: the box of a failure repaints the window under it.
        r->loadTried = true;
        // The record holds the raw interface pointer as a number and with it the reference that
        // releasePicture gives back. After a failure it holds 0, and loadTried keeps later
        // repaints from reading the file again.
        r->picture = handleOf(loadImage(r->picturePath));
    }
    IPicture* picture = reinterpret_cast<IPicture*>(r->picture);
    if (!picture) return nullptr;
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);
    // The picture's own vertical axis points upwards, so the source starts at `height` and runs
    // over -height; with a positive height the image would come out upside down.
    picture->Render(dc, 0, 0, pixelsOf(width), pixelsOf(height), 0, height, width, -height, nullptr);
    // The control must not paint its background over the picture.
    return reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

HANDLE openShared0(const std::string& path, DWORD access, DWORD disposition) {
    return CreateFileW(wideText(path).c_str(), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

std::uint32_t systemColour(int index) { return GetSysColor(index); }
std::uintptr_t nullBrush() { return handleOf(GetStockObject(NULL_BRUSH)); }
std::uintptr_t whiteBrush() { return handleOf(GetStockObject(WHITE_BRUSH)); }
// Makes a new GDI object at each call; whoever stores it must hand it to releaseBrush when it is
// replaced or dropped.
std::uintptr_t solidBrush(std::uint32_t colour) { return handleOf(CreateSolidBrush(colour)); }
// Call this only when no record still holds the brush, because the colour handlers return the
// stored handle to Windows at each repaint.
void releaseBrush(std::uintptr_t brush) {
    // Stock objects are never deleted.
    if (brush && brush != nullBrush() && brush != whiteBrush()) DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

void install() {
    setColourHandler(mt::kLabel, labelColours);
    setColourHandler(mt::kTextBox, textBoxColours);
    setColourHandler(mt::kPicture, pictureColours);
    setColourHandler(mt::kCheck, choiceColours);
    setColourHandler(mt::kOption, choiceColours);
}

bool createLabel(LabelRecord& r, const WindowRecord& parent) {
    // SS_NOTIFY makes a static control report clicks to its parent; without it a label would send
    // none.
    return createChildControl(r, parent, L"STATIC", L"Label", 0, WS_CHILD | WS_VISIBLE | SS_NOTIFY) != nullptr;
}

bool createButton(ButtonRecord& r, const WindowRecord& parent) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP;
    // BS_PUSHLIKE lies outside BS_TYPEMASK, so the type bits stay those of BS_PUSHBUTTON. Enter in
    // another control presses only a button of type BS_DEFPUSHBUTTON (see pressButton in
    // dialog_keys_win32.cpp), hence the separate style for isDefault.
    style |= r.isDefault ? WS_GROUP | BS_DEFPUSHBUTTON : BS_PUSHLIKE;
    return createChildControl(r, parent, L"BUTTON", L"Button", 0, style) != nullptr;
}

bool createTextBox(TextBoxRecord& r, const WindowRecord& parent) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    bool multiline = false;
    if (r.password) {
        style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_PASSWORD;  // over multi-line
    } else if (r.multiline) {
        multiline = true;
        // ES_WANTRETURN lets Enter start a new line, and ES_NOHIDESEL keeps the selection visible
        // when the focus is elsewhere.
        style |= WS_VSCROLL | ES_WANTRETURN | ES_NOHIDESEL | ES_MULTILINE;
        // A multi-line edit control wraps its lines unless it scrolls sideways, so leaving these
        // styles out is what turns wrapping on.
        if (!r.wrap) style |= WS_HSCROLL | ES_AUTOHSCROLL | ES_AUTOVSCROLL;
    } else {
        style |= WS_TABSTOP | ES_AUTOHSCROLL | ES_AUTOVSCROLL;
    }
    HWND h = createChildControl(r, parent, L"EDIT", L"", WS_EX_CLIENTEDGE, style);
    // Without this, typing would stop at the edit control's default limit of about 32K characters.
    if (h && multiline) SendMessageW(h, EM_SETLIMITTEXT, kBoxLimit, 0);
    return h != nullptr;
}

// The control is made without text; what it shows is drawn by pictureColours when the control asks
// for its colours.
bool createPicture(PictureRecord& r, const WindowRecord& parent) {
    return createChildControl(r, parent, L"STATIC", L"", 0,
                              WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_NOTIFY | SS_SIMPLE, false) != nullptr;
}

void releasePicture(std::uintptr_t picture) {
    // The pointer is dead for the caller after this: the record's `picture` has to be set to 0,
    // since pictureColours draws with whatever non-zero value it finds.
    if (picture) reinterpret_cast<IPicture*>(picture)->Release();
}

// No sorting style is given, so items stay in the order of their insertion and an index keeps its
// meaning until items are inserted or deleted before it.
bool createList(ListRecord& r, const WindowRecord& parent) {
    return createChildControl(r, parent, L"LISTBOX", L"List Box", WS_EX_CLIENTEDGE,
                              WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | WS_VSCROLL | WS_HSCROLL |
                                  LBS_HASSTRINGS | LBS_NOTIFY) != nullptr;
}

bool createCombo(ComboRecord& r, const WindowRecord& parent) {
    return createChildControl(r, parent, L"COMBOBOX", L"", 0, WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST) !=
           nullptr;
}

std::intptr_t sendText(std::uintptr_t w, unsigned message, std::uintptr_t wParam, const std::string& text) {
    if (!w) return 0;
    // A named variable keeps the wide text alive during the call; SendMessageW returns only after
    // the control has handled it.
    std::wstring wide = wideText(text);
    return SendMessageW(hwndOf(w), message, wParam, reinterpret_cast<LPARAM>(wide.c_str()));
}

std::string itemText(std::uintptr_t w, unsigned lengthMessage, unsigned textMessage, std::int32_t index) {
    if (!w) return {};
    LRESULT length = SendMessageW(hwndOf(w), lengthMessage, static_cast<WPARAM>(index), 0);
    if (length < 0) return {};  // no such item
    // One more place than the reported length, for the zero the control writes after the text.
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1, L'\0');
    LRESULT got =
        SendMessageW(hwndOf(w), textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    if (got < 0) return {};
    // Never counts past the buffer: with a length of 5 the buffer has 6 places, so an answer of 5
    // gives 5 characters and an answer of 9 is cut to 5.
    std::size_t n = static_cast<std::size_t>(got) < buffer.size() ? static_cast<std::size_t>(got) : buffer.size() - 1;
    std::string text = narrowText(buffer.data(), n);
    // The limit counts bytes of the narrowed text: a result of kSlotTextLimit bytes or more is cut
    // to one less.
    return text.size() < kSlotTextLimit ? text : text.substr(0, kSlotTextLimit - 1);
}

bool createChoice(ChoiceRecord& r, const WindowRecord& parent, bool option) {
    if (option)
        return createChildControl(r, parent, L"BUTTON", L"Option", 0,
                                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_NOTIFY | BS_AUTORADIOBUTTON) != nullptr;
    HWND h = createChildControl(r, parent, L"BUTTON", L"", WS_EX_TRANSPARENT,
                                WS_CHILD | WS_VISIBLE | BS_NOTIFY | BS_AUTOCHECKBOX);
    // Draws the check box at once instead of waiting for the next paint message.
    if (h) UpdateWindow(h);
    return h != nullptr;
}

void pictureButton(ButtonRecord& r, const WindowRecord& parent) {
    // LR_LOADMAP3DCOLORS replaces certain greys of the bitmap with the system's 3D colours, so
    // that it blends with the button face.
    HANDLE bitmap =
        LoadImageW(nullptr, wideText(r.picturePath).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS | LR_LOADFROMFILE);
    // The old window goes first, because it may still be using the font and the bitmap deleted
    // below.
    if (r.window) DestroyWindow(hwndOf(r.window));
    attachWindow(r, 0);
    HWND h = createChildControl(r, parent, L"BUTTON", L"Button", 0,
                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_NOTIFY | BS_BITMAP, false);
    ws::deleteObject(r.fontHandle);
    r.fontHandle = 0;
    ws::deleteObject(r.bitmap);
    // BM_SETIMAGE does not pass ownership to the button, so the record keeps the bitmap, even when
    // no window could be made, and the next call deletes it.
    r.bitmap = handleOf(bitmap);
    // An unreadable bitmap gives a button without image.
    if (h && bitmap) SendMessageW(h, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
}

std::string text(std::uintptr_t w, std::size_t limit) {
    if (!w) return {};
    std::size_t length = static_cast<std::size_t>(GetWindowTextLengthW(hwndOf(w)));
    // The limit counts wide characters before narrowing. With 300 characters and a limit of 255
    // the buffer has 256 places, and GetWindowTextW fills 255 and the closing zero.
    if (length > limit) length = limit;
    std::vector<wchar_t> buffer(length + 1, L'\0');
    int got = GetWindowTextW(hwndOf(w), buffer.data(), static_cast<int>(buffer.size()));
    return narrowText(buffer.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
}

void setText(std::uintptr_t w, const std::string& text) {
    if (w) SetWindowTextW(hwndOf(w), wideText(text).c_str());
}

std::intptr_t send(std::uintptr_t w, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    return w ? SendMessageW(hwndOf(w), message, wParam, lParam) : 0;
}

void selection(std::uintptr_t w, std::int32_t& start, std::int32_t& end) {
    DWORD s = 0, e = 0;
    // The positions are fetched through pointers because the message's return value packs them
    // into 16 bits each, too few for long texts.
    if (w) SendMessageW(hwndOf(w), EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    start = static_cast<std::int32_t>(s);
    end = static_cast<std::int32_t>(e);
}

void replaceSelection(std::uintptr_t w, const std::string& text) {
    // TRUE lets the user undo the replacement. The temporary wide text lives until the whole
    // statement ends, so it outlasts the call.
    if (w) SendMessageW(hwndOf(w), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wideText(text).c_str()));
}

void invalidate(std::uintptr_t w) {
    if (w) InvalidateRgn(hwndOf(w), nullptr, TRUE);
}

bool loadFile(std::uintptr_t w, const std::string& path) {
    std::vector<char> buffer;
    DWORD size = 0;
    {  // the file is closed before the text box gets its text
        win32::ScopedFile f(openShared0(path, GENERIC_READ, OPEN_EXISTING));
        if (!f) return false;
        size = GetFileSize(f.get(), nullptr);
        if (size == INVALID_FILE_SIZE) return false;
        // Blocks of 4096 bytes one after another; a file that grew meanwhile
        // is read only as far as the buffer goes.
        try {
            // The spare zero bytes guarantee an end for the text taken from buffer.data() below,
            // also for an empty file.
            buffer.assign(static_cast<std::size_t>(size) + 256, '\0');
        } catch (const std::bad_alloc&) {
            return false;
        }
        std::size_t filled = 0;
        for (;;) {
            // The last byte is never offered to ReadFile, so it stays zero. Example with 5000
            // bytes: the buffer has 5256, the first read gets 4096, the second may take 1159, gets
            // 904 and ends the loop.
            std::size_t room = buffer.size() - 1 - filled;
            DWORD want = room < 4096 ? static_cast<DWORD>(room) : 4096;
            DWORD got = 0;
            if (!ReadFile(f.get(), buffer.data() + filled, want, &got, nullptr)) return false;
            filled += got;
            if (got < 4096 || want < 4096) break;
        }
    }
    // A size of 32767 gives 65534 and leaves the limit alone; 32768 gives 65536 and sets the limit
    // to 131072, replacing the earlier one. The sums are done in double because four times a large
    // DWORD would overflow; the result is capped at 0x7FFFFFFE.
    if (2.0 * size > 65535 && w) {
        double limit = 4.0 * size;
        SendMessageW(hwndOf(w), EM_SETLIMITTEXT, limit > 0x7FFFFFFE ? 0x7FFFFFFE : static_cast<WPARAM>(limit), 0);
    }
    setText(w, std::string(buffer.data()));  // a zero byte ends the text
    return true;
}

bool saveFile(const std::string& path, const std::string& text) {
    // CREATE_ALWAYS empties an existing file at once, so its old contents are gone even if the
    // write then fails.
    win32::ScopedFile f(openShared0(path, GENERIC_WRITE, CREATE_ALWAYS));
    if (!f) return false;
    DWORD written = 0;
    BOOL ok = WriteFile(f.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    // WriteFile may succeed with fewer bytes than asked for; that counts as a failure too.
    return ok && written == text.size();
}

}  // namespace tivar::co
