// nullform.exe read back as Windows reads it: the version information that
// Explorer shows, and the manifest's settings.
#include "run_tool.h"
#include "support.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace {

// VFT_APP, which winver.h spells 0x00000001L: a lowercase-suffix literal that
// the static analysis would report at every use.
constexpr DWORD VFT_APPLICATION = 1;

// Asks for the resource's size and then reads it into a buffer of that size. On failure it records
// the fault but still returns the buffer, which is empty when the size is 0, so the caller's empty
// check ends the test.
std::vector<unsigned char> version_info()
{
	const std::wstring tool = tool_path().wstring();
	DWORD ignored = 0;
	const DWORD size = GetFileVersionInfoSizeW(tool.c_str(), &ignored);
	std::vector<unsigned char> info(size);
	if (size == 0 || !GetFileVersionInfoW(tool.c_str(), 0, size, info.data()))
		ADD_FAILURE() << "no version information in nullform.exe, error " << GetLastError();
	return info;
}

std::wstring string_value(std::vector<unsigned char> &info, const std::wstring &block, const wchar_t *name)
{
	void *value = nullptr;
	UINT length = 0;
	const std::wstring path = L"\\StringFileInfo\\" + block + L"\\" + name;
	// A missing or empty value comes back as "(missing)", which the tests compare against.
	if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0)
		return L"(missing)";
	// The length that VerQueryValueW reports counts the closing null, which length - 1 drops.
	return std::wstring(static_cast<const wchar_t *>(value), length - 1);
}

std::wstring widen(const char *ascii)
{
	// Each char becomes one wchar_t, which is right only for ASCII text such as the version
	// string.
	return std::wstring(ascii, ascii + std::strlen(ascii));
}

TEST(VersionResource, CarriesTheProjectsVersionAndNames)
{
	std::vector<unsigned char> info = version_info();
	ASSERT_FALSE(info.empty());

	VS_FIXEDFILEINFO *fixed = nullptr;
	UINT length = 0;
	ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void **>(&fixed), &length));
	EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDU);
	// MAKELONG takes the low word first, so version 1.2.3 gives 0x00010002 here and 0x00030000
	// below, with the fourth field 0.
	const DWORD ms = MAKELONG(NULLFORM_VERSION_MINOR, NULLFORM_VERSION_MAJOR);
	const DWORD ls = MAKELONG(0, NULLFORM_VERSION_PATCH);
	EXPECT_EQ(fixed->dwFileVersionMS, ms);
	EXPECT_EQ(fixed->dwFileVersionLS, ls);
	EXPECT_EQ(fixed->dwProductVersionMS, ms);
	EXPECT_EQ(fixed->dwProductVersionLS, ls);
	EXPECT_EQ(fixed->dwFileType, VFT_APPLICATION);

	// Explorer looks up the strings under the language and code page that
	// Translation names, so the two must agree.
	WORD *translation = nullptr;
	ASSERT_TRUE(
		VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void **>(&translation), &length));
	ASSERT_GE(length, 4U);
	// Eight hex digits and the terminator.
	wchar_t block[9];
	// The first word is the language and the second the code page; for example, 0x0409 and 0x04B0
	// give "040904B0".
	ASSERT_EQ(swprintf(block, 9, L"%04X%04X", translation[0], translation[1]), 8);
	EXPECT_EQ(std::wstring(block), L"040904B0");

	const std::wstring version = widen(NULLFORM_VERSION);
	EXPECT_EQ(string_value(info, block, L"FileVersion"), version);
	EXPECT_EQ(string_value(info, block, L"ProductVersion"), version);
	EXPECT_EQ(string_value(info, block, L"ProductName"), L"Nullform");
	EXPECT_EQ(string_value(info, block, L"OriginalFilename"), L"nullform.exe");
	EXPECT_NE(string_value(info, block, L"FileDescription"), L"(missing)");
	EXPECT_NE(string_value(info, block, L"LegalCopyright").find(L"The Nullform authors"), std::wstring::npos);
}

TEST(Manifest, AsksForUtf8AndLongPaths)
{
	const std::wstring tool = tool_path().wstring();
	// The file is loaded as data and image resources only, so none of its code runs.
	HMODULE exe = LoadLibraryExW(tool.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
	ASSERT_NE(exe, nullptr) << GetLastError();
	// Type 24 is RT_MANIFEST, and an executable's manifest has id 1.
	HRSRC found = FindResourceW(exe, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
	ASSERT_NE(found, nullptr);
	const char *text = static_cast<const char *>(LockResource(LoadResource(exe, found)));
	// The resource has no terminating null, so its size comes from SizeofResource. It is copied
	// before FreeLibrary because text points into the module.
	const std::string manifest(text, SizeofResource(exe, found));
	FreeLibrary(exe);

	EXPECT_NE(manifest.find(">UTF-8</activeCodePage>"), std::string::npos) << manifest;
	EXPECT_NE(manifest.find(">true</longPathAware>"), std::string::npos) << manifest;
	// The manifest carries a four-part version: the project's version followed by .0.
	EXPECT_NE(manifest.find("version=\"" NULLFORM_VERSION ".0\""), std::string::npos) << manifest;
}

} // namespace
