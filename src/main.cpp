// Command line: nullform PATH writes an empty 720 KB disk save file at PATH.
#include "nullform.h"

#include <csignal>
#include <cstdlib>

namespace {

[[noreturn]] void print_usage()
{
	// A message that cannot be printed has nowhere else to go.
	(void)std::fputs("Nullform: makes an empty 720 KB msxPlayer disk save file\n", stderr);
	(void)std::fputs("Usage:Nullform msxPlayer_sav_file\n", stderr);
	std::exit(1);
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef SIGXFSZ
	// A file size limit is a failed write like a full disk, not a reason to be killed.
	(void)std::signal(SIGXFSZ, SIG_IGN);
#endif
	if (argc < 2)
		print_usage();
	return write_save_file(argv[1]);
}
