// The version of tivar: the one place it is written. tivar.rc puts it in the
// version resource of tivar.exe; scripts/package.sh names the archive with it.
#pragma once
#define TIVAR_VERSION_MAJOR 0
#define TIVAR_VERSION_MINOR 9
#define TIVAR_VERSION_PATCH 0
#define TIVAR_VERSION_TEXT "0.9.0"
