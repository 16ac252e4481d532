// Threads counted in a Toolhelp snapshot; programs run with CreateProcessW.
#include "support/process_threads.h"

#include <windows.h>
#include <tlhelp32.h>

#include "support/win32/wide_text.h"

namespace kri::test {
namespace {

// One argument quoted for the command line, as the C runtime splits it again.
std::wstring Quoted(const std::string& argument) {
    // Backslashes are held back until the next character is known, because they are special only
    // in front of a quote: C:\a b stays as it is inside the quotes.
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : Wide(argument)) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, n backslashes become 2n + 1: the pairs stand for themselves and the odd
        // one escapes the quote.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

}  // namespace

std::size_t ProcessThreadCount() {
    // A thread snapshot covers the whole system whatever process id is passed, so the loop filters
    // by owner.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    const DWORD self = GetCurrentProcessId();
    std::size_t count = 0;
    THREADENTRY32 entry{};
    // Thread32First fails unless the size is set.
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == self) ++count;
    CloseHandle(snapshot);
    return count;
}

int RunProgram(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return -1;
    std::wstring line;
    for (const std::string& argument : arguments)
        line += (line.empty() ? L"" : L" ") + Quoted(argument);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write to the command line, so it gets the string's own buffer.
    if (!CreateProcessW(Wide(arguments[0]).c_str(), line.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &process))
        return -1;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

}  // namespace kri::test
