#include "nullform.h"
#include "support.h"

#include <cstring>
#include <limits>

namespace {

// Sector n as the expected save file carries it; numbers outside the system
// area have no record and are all zero.
Bytes expected_sector(std::int32_t n)
{
	if (n < 0 || n >= 14)
		return Bytes(SECTOR_SIZE, 0);
	const Bytes file = expected_save_file();
	const auto start = file.begin() + 516 * std::ptrdiff_t(n) + 4;
	return Bytes(start, start + 512);
}

class SectorImage : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(SectorImage, ReplacesWhateverTheBufferHeld)
{
	const std::int32_t n = GetParam();
	for (unsigned char stale : { 0x00, 0xA5, 0xFF }) {
		unsigned char sector[SECTOR_SIZE];
		std::memset(sector, stale, sizeof sector);
		make_sector_image(n, sector);
		EXPECT_EQ(Bytes(sector, sector + sizeof sector), expected_sector(n))
			<< "sector " << n << ", buffer filled with " << int(stale) << " before";
	}
}

INSTANTIATE_TEST_SUITE_P(SystemArea, SectorImage, ::testing::Range(0, 14));
INSTANTIATE_TEST_SUITE_P(OutsideSystemArea, SectorImage,
	::testing::Values(std::numeric_limits<std::int32_t>::min(), -4, -1, 14, 15, 1439, 1440,
		std::numeric_limits<std::int32_t>::max()));

} // namespace
