// Helpers shared by the test programs.
#ifndef NULLFORM_TEST_SUPPORT_H
#define NULLFORM_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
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

// What a failed run left at path: the start of the correct save file, and no
// more than max_size bytes of it.
void expect_start_of_the_disk(const std::filesystem::path &path, std::size_t max_size);
void write_file(const std::filesystem::path &path, const Bytes &bytes);
std::string as_text(const Bytes &bytes);

// Gives each test a new empty folder and removes it afterwards.
class TempDirTest : public ::testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;
	std::filesystem::path dir;
};

#endif
