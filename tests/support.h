// Helpers shared by the test programs.
#ifndef NULLFORM_TEST_SUPPORT_H
#define NULLFORM_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// A line end as the tool's messages carry it: stderr is a text stream, and
// Windows turns each line end into CR LF.
#ifdef _WIN32
#define NL "\r\n"
#else
#define NL "\n"
#endif

constexpr std::size_t SAVE_FILE_SIZE = 7224;

// The save file a correct run writes, built from the hand-written table of
// its non-zero bytes, independently of the code under test.
Bytes expected_save_file();

Bytes read_file(const std::filesystem::path &path);

// What a failed run left at path: the first size bytes of the correct save
// file, exactly, neither emptied nor written on after the failure.
void expect_start_of_the_disk(const std::filesystem::path &path, std::size_t size);
void write_file(const std::filesystem::path &path, const Bytes &bytes);
std::string as_text(const Bytes &bytes);

// The lines of the README beside the test program that stand in its code
// blocks opened by fence, such as "```bat", as a user copies them: a block in
// a list item loses its indent.
std::vector<std::string> readme_lines(const std::string &fence);

// What call printed on the standard error stream. With glibc the stream is
// swapped for one in memory, and descriptor 2 under it is left alone: a
// crash's report, which a sanitizer or the C library writes straight to that
// descriptor, still shows in the test's output, and nothing is left on disk.
// Elsewhere the stream cannot be swapped (Windows' is no variable), so
// descriptor 2 goes to a file in dir for the call; on Windows, GoogleTest
// reports a crash on standard output.
std::string stderr_of(const std::filesystem::path &dir, const std::function<void()> &call);

// Skips the test for want of a tool, or fails it where NULLFORM_REQUIRE_CHECKS
// is set, as in CI, where a missing tool is a fault of the machine.
#define SKIP_UNLESS_REQUIRED(reason)                                                                                   \
	do {                                                                                                               \
		if (std::getenv("NULLFORM_REQUIRE_CHECKS") != nullptr)                                                         \
			FAIL() << (reason) << ", and NULLFORM_REQUIRE_CHECKS asks for every check";                                \
		GTEST_SKIP() << (reason);                                                                                      \
	} while (false)

// Gives each test a new empty folder and removes it afterwards.
class TempDirTest : public ::testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;
	std::filesystem::path dir;
};

#endif
