// The disk the tool writes, judged by FAT tools that nobody here wrote: GNU
// mtools and dosfstools' fsck.fat. What is asserted is what each tool reads
// off the disk, the numbers and the files, and what it would change on it;
// never its wording nor its exit status, which a new release may change for
// a disk it reads the same.
#include "run_tool.h"
#include "support.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <regex>
#include <sys/wait.h>

namespace {

constexpr std::size_t DISK_SIZE = std::size_t(1440) * 512;
// What fsck.fat may fill in when it repairs a disk without an extended boot
// record: drive number, signature, serial number, label and type.
constexpr std::size_t EXTENDED_BOOT_RECORD_START = 36;
constexpr std::size_t EXTENDED_BOOT_RECORD_END = 62;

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

// What a shell command printed, on standard output and standard error, and
// how it ended, for the messages of a failed assertion.
std::string capture(const std::string &command)
{
	// NOLINTNEXTLINE(cert-env33-c): the commands are the test's own, with quoted paths of its own folder
	std::FILE *pipe = popen((command + " 2>&1").c_str(), "r");
	if (pipe == nullptr)
		return "(cannot run " + command + ")\n";
	std::string output;
	char chunk[4096];
	for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
		output.append(chunk, got);
	const int wait_status = pclose(pipe);
	const int status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
	return output + "(" + command + ": exit status " + std::to_string(status) + ")\n";
}

bool on_path(const std::string &tool)
{
	// NOLINTNEXTLINE(cert-env33-c): a fixed command with a fixed name
	return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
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

// A number that a tool prints beside a name, as in "heads: 2", "Media byte
// 0xf9" or "713 data clusters": pattern's first group, read in base, with any
// thousands separators left out; -1 when the output has none.
struct Reading {
	const char *what;
	const char *pattern;
	long expected;
	int base = 10;
};

long value(const std::string &output, const Reading &r)
{
	std::smatch found;
	if (!std::regex_search(output, found, std::regex(r.pattern, std::regex::icase)))
		return -1;
	const std::string digits = std::regex_replace(found[1].str(), std::regex("[ ,.']"), "");
	return std::strtol(digits.c_str(), nullptr, r.base);
}

void expect_readings(const std::string &output, std::initializer_list<Reading> readings)
{
	for (const Reading &r : readings)
		EXPECT_EQ(value(output, r), r.expected) << r.what << ", as read from:\n" << output;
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

	std::filesystem::path image;
	std::string fsck_fat;
};

TEST_F(Interop, MtoolsReadsAnEmpty720KDisk)
{
	expect_readings(capture("minfo -i " + quoted(image) + " ::"),
		{ { "sectors per track", "sectors per track:? *([0-9]+)", 9 }, { "heads", "heads:? *([0-9]+)", 2 },
			{ "cylinders", "cylinders:? *([0-9]+)", 80 },
			{ "media byte", "media byte:? *(?:0x)?([0-9a-f]+)", 0xF9, 16 },
			{ "bytes per sector", "sector size:? *([0-9]+)", 512 },
			{ "sectors per cluster", "cluster size:? *([0-9]+)", 2 }, { "FATs", "fats:? *([0-9]+)", 2 },
			{ "root directory entries", "root directory slots:? *([0-9]+)", 112 },
			{ "sectors", "small size:? *([0-9]+)", 1440 }, { "sectors per FAT", "sectors per fat:? *([0-9]+)", 3 } });

	// A bare listing names each file on a line of its own: none.
	const std::string names = capture("mdir -b -i " + quoted(image) + " ::");
	EXPECT_EQ(names.substr(0, names.find("(mdir")), "") << names;
	expect_readings(
		capture("mdir -i " + quoted(image) + " ::"), { { "bytes free", "([0-9][0-9 ,.']*) bytes free", 730112 } });
}

TEST_F(Interop, AFileCopiedInComesBackOutIdentical)
{
	Bytes content(300000);
	std::mt19937 random(720); // NOLINT(cert-msc32-c,cert-msc51-cpp): the same content every run
	for (unsigned char &byte : content)
		byte = static_cast<unsigned char>(random());
	write_file(dir / "in.bin", content);

	const std::string in = capture("mcopy -i " + quoted(image) + " " + quoted(dir / "in.bin") + " ::DATA.BIN");
	const std::string out = capture("mcopy -i " + quoted(image) + " ::DATA.BIN " + quoted(dir / "out.bin"));
	EXPECT_EQ(read_file(dir / "out.bin"), content) << in << out;

	// 300000 bytes take 293 clusters of 1024 bytes; the FAT must agree.
	expect_readings(capture(fsck_fat + " -n " + quoted(image)),
		{ { "files", "([0-9]+) files?,", 1 }, { "clusters in use", "([0-9]+)/[0-9]+ clusters", 293 } });
}

// fsck.fat -n counts and changes nothing; left to repair a copy, it finds
// nothing to mend beyond the label field that a disk without an extended boot
// record lacks, and which it may fill in.
TEST_F(Interop, FsckCountsAllClustersFreeAndFindsNothingToMend)
{
	const Bytes before = read_file(image);
	expect_readings(capture(fsck_fat + " -n -v " + quoted(image)),
		{ { "data clusters", "([0-9]+) data clusters", 713 },
			{ "media byte", "media byte:? *(?:0x)?([0-9a-f]+)", 0xF9, 16 }, { "FATs", "([0-9]+) FATs", 2 },
			{ "bits per FAT entry", "([0-9]+) bit entries", 12 },
			{ "root directory entries", "([0-9]+) root directory entries", 112 },
			{ "sectors", "([0-9]+) sectors total", 1440 }, { "files", "([0-9]+) files?,", 0 },
			{ "clusters in use", "([0-9]+)/[0-9]+ clusters", 0 }, { "clusters", "[0-9]+/([0-9]+) clusters", 713 } });
	EXPECT_EQ(read_file(image), before) << "fsck.fat -n changed the image";

	const std::filesystem::path copy = dir / "repaired.img";
	write_file(copy, before);
	const std::string repair = capture(fsck_fat + " -a " + quoted(copy));
	const Bytes repaired = read_file(copy);
	ASSERT_EQ(repaired.size(), before.size()) << repair;
	for (std::size_t at = 0; at < before.size(); at++) {
		const bool may_change = at >= EXTENDED_BOOT_RECORD_START && at < EXTENDED_BOOT_RECORD_END;
		ASSERT_TRUE(may_change || repaired[at] == before[at]) << "fsck.fat -a changed byte " << at << ":\n" << repair;
	}
}

} // namespace
