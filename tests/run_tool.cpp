/*
 * Runs the built tool as a child process with its standard output and standard error caught
 * through pipes, and finds the folder of the running test program, once for Windows and once for
 * POSIX. On Windows the UTF-8 arguments are widened and quoted into one command line for
 * CreateProcessW, with standard input taken from NUL. On POSIX, fork and exec start the tool
 * either by its path or through a wrapper command found on PATH. Both read standard output to its
 * end, then standard error, then wait for the child. A missing tool, or a pipe or process that
 * cannot be made, gives status -1 with empty text.
 */
#include "run_tool.h"

#include <gtest/gtest.h>

#ifdef _WIN32

#include <windows.h>

namespace {

std::wstring widen(const std::string &utf8)
{
	// MultiByteToWideChar fails on a zero-length input, so an empty string returns here. Otherwise
	// the first call, given no buffer, only counts the wide characters, and the second fills a
	// string of exactly that size.
	if (utf8.empty())
		return std::wstring();
	const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
	std::wstring wide(std::size_t(size), L'\0');
	MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), size);
	return wide;
}

// Quotes an argument that is empty or holds a blank, as a user would; enough
// for the arguments used here, none of which holds a quote or ends in a
// backslash. cmd.exe takes its switches unquoted only.
std::wstring quoted(const std::wstring &arg)
{
	if (!arg.empty() && arg.find_first_of(L" \t") == std::wstring::npos)
		return arg;
	return L"\"" + arg + L"\"";
}

std::string read_all(HANDLE pipe)
{
	std::string text;
	char chunk[256];
	DWORD got = 0;
	// ReadFile fails once every write end of the pipe is closed, which ends the loop at the
	// child's exit.
	while (ReadFile(pipe, chunk, sizeof chunk, &got, nullptr) && got > 0)
		text.append(chunk, got);
	return text;
}

} // namespace

std::filesystem::path program_dir()
{
	std::wstring path(MAX_PATH, L'\0');
	// A path that does not fit is cut short and returns the full buffer size, so only a count
	// below the size proves the whole path. Otherwise the buffer doubles, from 260 to 520 and so
	// on.
	for (;;) {
		const DWORD got = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
		if (got == 0) {
			ADD_FAILURE() << "GetModuleFileNameW failed, error " << GetLastError();
			return {};
		}
		if (got < path.size()) {
			path.resize(got);
			return std::filesystem::path(path).parent_path();
		}
		path.resize(path.size() * 2);
	}
}

std::filesystem::path tool_path()
{
	return program_dir() / "nullform.exe";
}

// The wrapper is valgrind's, which Wine cannot run.
RunResult run_tool(const std::vector<std::string> &args, const std::filesystem::path &cwd,
	const std::vector<std::string> & /*wrapper*/, const std::filesystem::path &program)
{
	const std::wstring tool = program.wstring();
	if (!std::filesystem::exists(tool)) {
		ADD_FAILURE() << "the tool is missing: " << program;
		return { -1, "", "" };
	}
	std::wstring command = quoted(tool);
	for (const std::string &arg : args)
		command += L" " + quoted(widen(arg));

	// Both pipes and NUL are made inheritable, because the child gets its standard handles only by
	// inheritance.
	SECURITY_ATTRIBUTES inherit = { sizeof inherit, nullptr, TRUE };
	HANDLE out_read = nullptr;
	HANDLE out_write = nullptr;
	HANDLE err_read = nullptr;
	HANDLE err_write = nullptr;
	if (!CreatePipe(&out_read, &out_write, &inherit, 65536) || !CreatePipe(&err_read, &err_write, &inherit, 65536)) {
		ADD_FAILURE() << "CreatePipe failed";
		return { -1, "", "" };
	}
	SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
	SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
	HANDLE nul =
		CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);

	STARTUPINFOW startup = {};
	startup.cb = sizeof startup;
	startup.dwFlags = STARTF_USESTDHANDLES;
	startup.hStdInput = nul;
	startup.hStdOutput = out_write;
	startup.hStdError = err_write;
	PROCESS_INFORMATION process = {};
	const BOOL started = CreateProcessW(
		tool.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, cwd.wstring().c_str(), &startup, &process);
	// The parent's copies of the write ends must close now. Otherwise the reads below would never
	// see the pipes end, even after the child exits.
	CloseHandle(out_write);
	CloseHandle(err_write);
	CloseHandle(nul);

	RunResult result = { -1, "", "" };
	if (!started) {
		ADD_FAILURE() << "cannot start the tool, error " << GetLastError();
	} else {
		result.out = read_all(out_read);
		result.err = read_all(err_read);
		WaitForSingleObject(process.hProcess, INFINITE);
		DWORD code = 0;
		GetExitCodeProcess(process.hProcess, &code);
		result.status = int(code);
		CloseHandle(process.hThread);
		CloseHandle(process.hProcess);
	}
	CloseHandle(out_read);
	CloseHandle(err_read);
	return result;
}

#else

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string read_all(int fd)
{
	std::string text;
	char chunk[256];
	for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;)
		text.append(chunk, std::size_t(got));
	return text;
}

} // namespace

std::filesystem::path program_dir()
{
	std::error_code error;
	const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
	if (error)
		ADD_FAILURE() << "cannot read /proc/self/exe: " << error.message();
	return self.parent_path();
}

std::filesystem::path tool_path()
{
	return program_dir() / "nullform";
}

RunResult run_tool(const std::vector<std::string> &args, const std::filesystem::path &cwd,
	const std::vector<std::string> &wrapper, const std::filesystem::path &program)
{
	const std::string tool = program.string();
	if (!std::filesystem::exists(tool)) {
		ADD_FAILURE() << "the tool is missing: " << tool;
		return { -1, "", "" };
	}
	std::vector<char *> argv;
	// Room for the wrapper's words, the program name, the args and the closing null.
	argv.reserve(wrapper.size() + 1 + args.size() + 1);
	for (const std::string &arg : wrapper)
		argv.push_back(const_cast<char *>(arg.c_str()));
	// The tool's own name, as a shell would pass it; a wrapper needs its path.
	argv.push_back(const_cast<char *>(wrapper.empty() ? "nullform" : tool.c_str()));
	for (const std::string &arg : args)
		argv.push_back(const_cast<char *>(arg.c_str()));
	argv.push_back(nullptr);

	int out_pipe[2];
	int err_pipe[2];
	if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) {
		ADD_FAILURE() << "pipe failed";
		return { -1, "", "" };
	}
	const pid_t child = fork();
	if (child == 0) {
		// The child keeps only its new standard output and error. It closes all four pipe ends so
		// that its exit alone ends the parent's reads.
		dup2(out_pipe[1], STDOUT_FILENO);
		dup2(err_pipe[1], STDERR_FILENO);
		for (int fd : { out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1] })
			close(fd);
		if (chdir(cwd.c_str()) != 0)
			_exit(126);
		// The size limit's signal as a user's shell leaves it, whatever the
		// test ignores (tests/size_limit.sh): surviving it is the tool's own
		// business.
		if (std::signal(SIGXFSZ, SIG_DFL) == SIG_ERR)
			_exit(126);
		// execv runs the tool by its path while argv[0] stays "nullform"; execvp searches PATH for
		// the wrapper named in argv[0].
		if (wrapper.empty())
			execv(tool.c_str(), argv.data());
		else
			execvp(argv[0], argv.data());
		// Reached only when exec fails. As a shell does, 127 marks a program that could not run
		// and 126 a failed setup.
		_exit(127);
	}
	close(out_pipe[1]);
	close(err_pipe[1]);
	RunResult result = { -1, "", "" };
	if (child == -1) {
		ADD_FAILURE() << "fork failed";
	} else {
		result.out = read_all(out_pipe[0]);
		result.err = read_all(err_pipe[0]);
		int status = 0;
		waitpid(child, &status, 0);
		// A child killed by a signal gives the signal's number negated, so SIGKILL gives -9.
		result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
	}
	close(out_pipe[0]);
	close(err_pipe[0]);
	return result;
}

#endif
