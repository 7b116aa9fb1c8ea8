// Numbers of the resources carried by tivar.exe.
#pragma once
#define IDI_PROGRAM 107
#define IDI_WINDOW 108
#define IDD_INPUT 129
#define IDC_INPUT_PROMPT 1001
#define IDC_INPUT_EDIT 1002
