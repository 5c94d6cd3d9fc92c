// The disk the tool writes, checked by FAT tools that nobody here wrote:
// GNU mtools and dosfstools' fsck.fat.
#include "run_tool.h"
#include "support.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <regex>
#include <sys/wait.h>

namespace {

constexpr std::size_t DISK_SIZE = std::size_t(1440) * 512;

// Lays each record's sector at 512 x its number in a raw disk image; sectors
// without a record stay zero, as on the emulated disk.
Bytes expand_to_image(const Bytes &save_file)
{
	Bytes image(DISK_SIZE, 0);
	EXPECT_EQ(save_file.size() % 516, 0U);
	for (std::size_t record = 0; record + 516 <= save_file.size(); record += 516) {
		const std::size_t n = std::size_t(save_file[record]) | std::size_t(save_file[record + 1]) << 8 |
			std::size_t(save_file[record + 2]) << 16 | std::size_t(save_file[record + 3]) << 24;
		EXPECT_LT(n, 1440U);
		if (n < 1440)
			std::copy_n(save_file.begin() + long(record) + 4, 512, image.begin() + long(512 * n));
	}
	return image;
}

// Runs a shell command and returns what it printed on stdout and stderr,
// with its exit status in status.
std::string capture(const std::string &command, int &status)
{
	std::string output;
	// NOLINTNEXTLINE(cert-env33-c): the commands are the test's own, with quoted paths of its own folder
	std::FILE *pipe = popen((command + " 2>&1").c_str(), "r");
	if (pipe == nullptr) {
		status = -1;
		return output;
	}
	char chunk[4096];
	for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
		output.append(chunk, got);
	const int wait_status = pclose(pipe);
	status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
	return output;
}

bool on_path(const std::string &tool)
{
	int status = 0;
	capture("command -v " + tool, status);
	return status == 0;
}

// fsck.fat lives in sbin, which an ordinary user's PATH may lack.
std::string find_fsck_fat()
{
	for (const char *candidate : { "fsck.fat", "/usr/sbin/fsck.fat", "/sbin/fsck.fat" })
		if (on_path(candidate))
			return candidate;
	return "";
}

std::string quoted(const std::filesystem::path &path)
{
	return "'" + path.string() + "'";
}

class Interop : public TempDirTest {
protected:
	void SetUp() override
	{
		TempDirTest::SetUp();
		if (!on_path("minfo") || !on_path("mdir") || !on_path("mcopy"))
			SKIP_UNLESS_REQUIRED("GNU mtools is not installed (Debian: mtools)");
		fsck_fat = find_fsck_fat();
		if (fsck_fat.empty())
			SKIP_UNLESS_REQUIRED("fsck.fat is not installed (Debian: dosfstools)");
		// The FATs open with F8 while the boot sector says F9; mtools refuses
		// such a disk unless told not to check.
		setenv("MTOOLS_SKIP_CHECK", "1", 1);

		const RunResult r = run_tool({ (dir / "blank.sav").string() }, dir);
		ASSERT_EQ(r.status, 0) << r.err;
		image = dir / "blank.img";
		write_file(image, expand_to_image(read_file(dir / "blank.sav")));
	}

	static std::string run(const std::string &command, int expected_status = 0)
	{
		int status = 0;
		std::string output = capture(command, status);
		EXPECT_EQ(status, expected_status) << command << "\n" << output;
		return output;
	}

	std::filesystem::path image;
	std::string fsck_fat;
};

TEST_F(Interop, MtoolsSeesAnEmpty720KDisk)
{
	const std::string info = run("minfo -i " + quoted(image) + " ::");
	for (const char *fact : { "sectors per track: 9", "heads: 2", "cylinders: 80", "media byte: f9",
			 "sector size: 512 bytes", "cluster size: 2 sectors", "fats: 2", "max available root directory slots: 112",
			 "small size: 1440 sectors", "sectors per fat: 3" })
		EXPECT_NE(info.find(fact), std::string::npos) << "minfo lacks \"" << fact << "\":\n" << info;

	const std::string listing = run("mdir -i " + quoted(image) + " ::");
	EXPECT_NE(listing.find("No files"), std::string::npos) << listing;
	std::smatch free;
	ASSERT_TRUE(std::regex_search(listing, free, std::regex("([0-9 ]+) bytes free"))) << listing;
	EXPECT_EQ(std::regex_replace(free[1].str(), std::regex(" "), ""), "730112");
}

TEST_F(Interop, AFileCopiedInComesBackOutIdentical)
{
	Bytes content(300000);
	std::mt19937 random(720); // NOLINT(cert-msc32-c,cert-msc51-cpp): the same content every run
	for (unsigned char &byte : content)
		byte = static_cast<unsigned char>(random());
	write_file(dir / "in.bin", content);

	run("mcopy -i " + quoted(image) + " " + quoted(dir / "in.bin") + " ::DATA.BIN");
	run("mcopy -i " + quoted(image) + " ::DATA.BIN " + quoted(dir / "out.bin"));
	EXPECT_EQ(read_file(dir / "out.bin"), content);

	// 300000 bytes take 293 clusters of 1024 bytes; the FAT must agree.
	const std::string check = run(fsck_fat + " -n " + quoted(image), 1);
	EXPECT_NE(check.find("1 files, 293/713 clusters"), std::string::npos) << check;
}

// fsck.fat exits 1 only for its remark on the empty volume-label field, which
// a disk without an extended boot record has; what matters is what it counts.
TEST_F(Interop, FsckCountsAllClustersFree)
{
	const std::string check = run(fsck_fat + " -n -v " + quoted(image), 1);
	for (const char *fact : { "713 data clusters (730112 bytes)", "Media byte 0xf9", "2 FATs, 12 bit entries",
			 "112 root directory entries", "1440 sectors total", "0 files, 0/713 clusters" })
		EXPECT_NE(check.find(fact), std::string::npos) << "fsck.fat lacks \"" << fact << "\":\n" << check;
	EXPECT_EQ(check.find("FATs differ"), std::string::npos) << check;
}

} // namespace
