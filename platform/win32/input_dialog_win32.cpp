// The input dialog of "Ввести" (dialog resource IDD_INPUT): its title and
// prompt buffers, its dialog procedure and the modal run.
#include <windows.h>

#include <string>

#include "codepage/cp1251.h"
#include "platform/system.h"
#include "platform/win32/win32_text.h"
#include "resources/resource_ids.h"

namespace tivar::platform {
namespace {

constexpr std::size_t kTitleLimit = 255;  // the title buffer holds 256 characters with its end

// The texts the next dialog shows; set before it opens.
std::wstring& titleBuffer() {
    static std::wstring title = wideText(cp("ТИВАР 5"));
    return title;
}
std::wstring& promptBuffer() {
    static std::wstring prompt = wideText(cp("Введите текст:"));
    return prompt;
}

// The answer of one dialog (dialogs may nest while events run in their loop).
struct InputAnswer {
    std::string text;
};

INT_PTR CALLBACK inputDialogProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dlg, DWLP_USER, lParam);
        SetWindowTextW(dlg, titleBuffer().c_str());
        SetDlgItemTextW(dlg, IDC_INPUT_PROMPT, promptBuffer().c_str());
        return TRUE;  // the focus goes to the edit box
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: {
            wchar_t text[kInputLimit + 1] = {};
            int n = GetDlgItemTextW(dlg, IDC_INPUT_EDIT, text, kInputLimit + 1);
            auto* answer = reinterpret_cast<InputAnswer*>(GetWindowLongPtrW(dlg, DWLP_USER));
            if (answer && n > 0) answer->text = narrowText(text, static_cast<std::size_t>(n));
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        }
        break;
    }
    return FALSE;
}

}  // namespace

std::string runInputDialog(const std::string& title, const std::string& prompt) {
    titleBuffer() = wideText(upToZero(title));
    if (titleBuffer().size() > kTitleLimit) titleBuffer().resize(kTitleLimit);
    promptBuffer() = wideText(upToZero(prompt));
    InputAnswer answer;
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_INPUT), nullptr, inputDialogProc,
                    reinterpret_cast<LPARAM>(&answer));
    return answer.text;
}

}  // namespace tivar::platform
