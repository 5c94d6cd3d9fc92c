// Prints on standard error every message of the save file writer, by making
// each of its writes fail in turn on the full device: the checks of the papers
// take the messages from here and from the tool itself, never from the source.
#include "nullform.h"

namespace {

// The first write that fails with no buffer is a sector's number; with the
// stream's own buffer, it is a sector's bytes that fill it.
int fail_on_the_full_device(bool buffered)
{
	std::FILE *stream = std::fopen("/dev/full", "wb");
	if (stream == nullptr)
		return 1;
	if (!buffered && std::setvbuf(stream, nullptr, _IONBF, 0) != 0) {
		(void)std::fclose(stream);
		return 1;
	}
	return write_save_stream(stream) == 1 ? 0 : 1;
}

} // namespace

int main()
{
	return fail_on_the_full_device(false) | fail_on_the_full_device(true);
}
