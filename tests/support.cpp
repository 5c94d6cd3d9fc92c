#include "support.h"
#include "run_tool.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#ifndef __GLIBC__
#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif
#endif

namespace {

struct ByteAt {
	std::size_t offset;
	unsigned char value;
};

// Every non-zero byte of a correct save file, as a hex dump shows it.
// Record k starts at 516 * k with its sector number k, 00, 00, 00.
constexpr ByteAt nonzero_bytes[] = {
	// record 0: the boot sector from offset 4
	{ 16, 0x02 }, // bytes per sector 00 02 (offsets 15-16)
	{ 17, 0x02 }, // sectors per cluster
	{ 18, 0x01 }, // reserved sectors 01 00
	{ 20, 0x02 }, // FAT copies
	{ 21, 0x70 }, // root entries 70 00
	{ 23, 0xA0 }, // total sectors A0 05
	{ 24, 0x05 },
	{ 25, 0xF9 },  // media descriptor
	{ 26, 0x03 },  // sectors per FAT 03 00
	{ 28, 0x09 },  // sectors per track 09 00
	{ 30, 0x02 },  // heads 02 00
	{ 514, 0x55 }, // signature 55 AA
	{ 515, 0xAA },
	// record 1: the first FAT copy opens with F8 FF FF
	{ 516, 0x01 },
	{ 520, 0xF8 },
	{ 521, 0xFF },
	{ 522, 0xFF },
	{ 1032, 0x02 },
	{ 1548, 0x03 },
	// record 4: the second FAT copy opens the same way
	{ 2064, 0x04 },
	{ 2068, 0xF8 },
	{ 2069, 0xFF },
	{ 2070, 0xFF },
	{ 2580, 0x05 },
	{ 3096, 0x06 },
	// records 7 to 13: the empty root directory
	{ 3612, 0x07 },
	{ 4128, 0x08 },
	{ 4644, 0x09 },
	{ 5160, 0x0A },
	{ 5676, 0x0B },
	{ 6192, 0x0C },
	{ 6708, 0x0D },
};

} // namespace

Bytes expected_save_file()
{
	Bytes file(SAVE_FILE_SIZE, 0);
	for (const ByteAt &b : nonzero_bytes)
		file.at(b.offset) = b.value;
	return file;
}

Bytes read_file(const std::filesystem::path &path)
{
	std::ifstream in(path, std::ios::binary);
	EXPECT_TRUE(in.is_open()) << "cannot read " << path;
	return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void expect_start_of_the_disk(const std::filesystem::path &path, std::size_t size)
{
	const Bytes expected = expected_save_file();
	ASSERT_LE(size, expected.size());
	EXPECT_EQ(read_file(path), Bytes(expected.begin(), expected.begin() + static_cast<long>(size))) << path;
}

void write_file(const std::filesystem::path &path, const Bytes &bytes)
{
	std::ofstream out(path, std::ios::binary);
	out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	ASSERT_TRUE(out.good()) << "cannot write " << path;
}

std::string as_text(const Bytes &bytes)
{
	return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> readme_lines(const std::string &fence)
{
	std::ifstream readme(program_dir() / "README.md");
	EXPECT_TRUE(readme.is_open()) << "no README.md beside the test program";
	std::vector<std::string> lines;
	std::string open; // the fence of the block that the line stands in
	for (std::string line; std::getline(readme, line);) {
		line.erase(0, line.find_first_not_of(' '));
		if (line.rfind("```", 0) == 0)
			open = open.empty() ? line : "";
		else if (open == fence)
			lines.push_back(line);
	}
	return lines;
}

#ifdef __GLIBC__

// glibc's stderr is a variable, which its manual says a program may set.
std::string stderr_of(const std::filesystem::path & /*dir*/, const std::function<void()> &call)
{
	char *text = nullptr;
	std::size_t size = 0;
	std::FILE *memory = open_memstream(&text, &size);
	if (memory == nullptr) {
		ADD_FAILURE() << "open_memstream failed";
		return "";
	}
	std::FILE *const saved = stderr;
	stderr = memory;
	call();
	stderr = saved;
	EXPECT_EQ(std::fclose(memory), 0) << "cannot close the stream in memory";
	std::string printed(text != nullptr ? text : "", size);
	std::free(text);
	return printed;
}

#else

// The file is held to a size limit like any other (tests/size_limit.sh); each
// limit leaves room for one message. On Windows its descriptor is binary, as
// descriptor 2 then is too, so the stream's line ends come through as the
// writer gave them.
std::string stderr_of(const std::filesystem::path &dir, const std::function<void()> &call)
{
#ifdef _WIN32
	const int binary = O_BINARY;
#else
	const int binary = 0;
#endif
	const std::filesystem::path file = dir / "stderr.txt";
	(void)std::fflush(stderr);
	const int saved = dup(2);
	const int fd = open(file.string().c_str(), O_WRONLY | O_CREAT | O_TRUNC | binary, 0600);
	const bool redirected = saved != -1 && fd != -1 && dup2(fd, 2) != -1;
	if (fd != -1)
		close(fd);
	if (!redirected) {
		if (saved != -1)
			close(saved);
		ADD_FAILURE() << "cannot send standard error to " << file;
		return "";
	}
	call();
	(void)std::fflush(stderr);
	const bool restored = dup2(saved, 2) != -1;
	close(saved);
	EXPECT_TRUE(restored) << "cannot give standard error back";
	return as_text(read_file(file));
}

#endif

void TempDirTest::SetUp()
{
	std::random_device random;
	const std::filesystem::path base = std::filesystem::temp_directory_path();
	for (int attempt = 0; attempt < 100; attempt++) {
		dir = base / ("nullform-test-" + std::to_string(random()));
		if (std::filesystem::create_directory(dir))
			return;
	}
	FAIL() << "cannot create a folder under " << base;
}

void TempDirTest::TearDown()
{
	std::error_code ignored;
	std::filesystem::remove_all(dir, ignored);
}
