/*
 * Probes Winsock by creating a socket before, between and after start and stop calls; its state is
 * process-wide, so each test balances its starts with stops.
 */
#include "platform/socket_library.h"

#include <winsock2.h>

#include <gtest/gtest.h>

#include "platform/network.h"

namespace kri::platform {
namespace {

// Asks Winsock itself whether it is started: only then can a socket be made.
bool WinsockStarted() {
    SOCKET probe = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // Any other error, such as running out of sockets, still means Winsock is started.
    if (probe == INVALID_SOCKET) return WSAGetLastError() != WSANOTINITIALISED;
    closesocket(probe);
    return true;
}

TEST(SocketLibraryTest, FirstStartStartsWinsockAndLastStopEndsIt) {
    ASSERT_FALSE(WinsockStarted()) << "nothing else in this process starts it";
    ASSERT_TRUE(NetworkStart());
    EXPECT_TRUE(WinsockStarted());
    // Users go from one to two here, then the stops bring them to one and zero.
    ASSERT_TRUE(NetworkStart());
    NetworkStop();
    EXPECT_TRUE(WinsockStarted()) << "one user is left";
    NetworkStop();
    EXPECT_FALSE(WinsockStarted());
}

TEST(SocketLibraryTest, StartAsksForWinsockTwoTwo) {
    ASSERT_TRUE(StartSocketLibrary());
    EXPECT_TRUE(WinsockStarted());
    StopSocketLibrary();
    EXPECT_FALSE(WinsockStarted());
}

}  // namespace
}  // namespace kri::platform
