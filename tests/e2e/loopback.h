#pragma once
// An IPv4 address on this machine's loopback, for the test servers and the relay.
#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdint>

namespace tarvenza::test {

inline sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace tarvenza::test
