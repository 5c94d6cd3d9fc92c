// Runs the built tool as a user would and collects what it leaves behind.
#ifndef NULLFORM_TEST_RUN_TOOL_H
#define NULLFORM_TEST_RUN_TOOL_H

#include <filesystem>
#include <string>
#include <vector>

struct RunResult {
	int status;      // exit status; negative when the tool did not exit normally
	std::string out; // bytes on standard output
	std::string err; // bytes on standard error
};

// The folder that holds the running test program.
std::filesystem::path program_dir();

// The built tool, which sits beside the test program.
std::filesystem::path tool_path();

// Runs program, by default the tool that sits beside the test program, with
// args (UTF-8) in folder cwd. A non-empty wrapper is a command that is given
// the program and args to run, such as valgrind with its options (not on
// Windows).
RunResult run_tool(const std::vector<std::string> &args, const std::filesystem::path &cwd,
	const std::vector<std::string> &wrapper = {}, const std::filesystem::path &program = tool_path());

#endif
