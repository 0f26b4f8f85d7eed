/* Opens an icon library the way Windows programs do and reports what Windows finds in it:
 *
 *   pe_library_check LIBRARY OUTDIR
 *
 * loads LIBRARY as a data file, counts its icon groups and icon images, writes the bytes of
 * each image resource (RT_ICON n) to OUTDIR\n.bin, and extracts every icon through the
 * shell. Prints "groups G images I shell N extracted E" and exits 0 when all of it worked. */
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#include <windows.h>
#include <shellapi.h>
#include <stdio.h>
#include <wchar.h>

static int g_groups;

static BOOL CALLBACK CountGroup(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR param) {
    (void)module;
    (void)type;
    (void)name;
    (void)param;
    ++g_groups;
    return TRUE;
}

static int g_images;
static const wchar_t* g_outDir;
static int g_failed;

static BOOL CALLBACK SaveImage(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR param) {
    (void)param;
    ++g_images;
    if (!IS_INTRESOURCE(name)) {
        fwprintf(stderr, L"image with a string name\n");
        g_failed = 1;
        return TRUE;
    }
    HRSRC found = FindResourceW(module, name, type);
    HGLOBAL loaded = found ? LoadResource(module, found) : NULL;
    const void* bytes = loaded ? LockResource(loaded) : NULL;
    const DWORD size = found ? SizeofResource(module, found) : 0;
    if (!bytes || size == 0) {
        fwprintf(stderr, L"image %u cannot be loaded\n", (unsigned)(ULONG_PTR)name);
        g_failed = 1;
        return TRUE;
    }
    wchar_t path[MAX_PATH];
    swprintf(path, MAX_PATH, L"%ls\\%u.bin", g_outDir, (unsigned)(ULONG_PTR)name);
    FILE* out = _wfopen(path, L"wb");
    if (!out || fwrite(bytes, 1, size, out) != size) {
        fwprintf(stderr, L"cannot write %ls\n", path);
        g_failed = 1;
    }
    if (out) fclose(out);
    return TRUE;
}

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        fwprintf(stderr, L"usage: pe_library_check LIBRARY OUTDIR\n");
        return 2;
    }
    const wchar_t* library = argv[1];
    g_outDir = argv[2];

    HMODULE module = LoadLibraryExW(library, NULL, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) {
        fwprintf(stderr, L"LoadLibraryExW failed: error %lu\n", GetLastError());
        return 1;
    }
    EnumResourceNamesW(module, MAKEINTRESOURCEW(14), CountGroup, 0);
    EnumResourceNamesW(module, MAKEINTRESOURCEW(3), SaveImage, 0);
    FreeLibrary(module);

    const UINT shell = ExtractIconExW(library, -1, NULL, NULL, 0);
    int extracted = 0;
    for (UINT i = 0; i < shell; ++i) {
        HICON large = NULL;
        if (ExtractIconExW(library, (int)i, &large, NULL, 1) == 1 && large) {
            ICONINFO info;
            if (GetIconInfo(large, &info)) {
                ++extracted;
                if (info.hbmColor) DeleteObject(info.hbmColor);
                if (info.hbmMask) DeleteObject(info.hbmMask);
            }
            DestroyIcon(large);
        } else {
            fwprintf(stderr, L"icon %u cannot be extracted\n", i);
        }
    }
    wprintf(L"groups %d images %d shell %u extracted %d\n", g_groups, g_images, shell, extracted);
    return g_failed || extracted != (int)shell ? 1 : 0;
}
