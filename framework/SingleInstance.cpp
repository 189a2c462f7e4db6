/*
 * Lets a later start of the program reach the first over a Unix stream socket.
 * RestoreRunningInstance is the client: it connects, sends the request and waits for a reply. The
 * constructor binds the same address and starts Serve, which handles one client at a time until
 * the destructor writes to FStop. Both sides get the address from AddressOf, so they meet only
 * when it builds the same name for both.
 */
#include "framework/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vemlo {
namespace {

constexpr char RestoreRequest[] = "restore";

// The display the windows go to: instances on different displays (desktop
// sessions) do not see each other, as windows of different desktops do not.
std::string DisplayName() {
  // WAYLAND_DISPLAY wins when both are set; an empty variable counts as unset.
  for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"})
    if (const char* value = std::getenv(variable); value && *value) return value;
  return "";
}

// The socket address: a leading NUL makes it abstract.
socklen_t AddressOf(const std::string& title, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  const std::string name =
      "vemlo-instance-" + std::to_string(::getuid()) + "-" + DisplayName() + "-" + title;
  const size_t length = std::min(name.size(), sizeof address.sun_path - 1);
  std::memcpy(address.sun_path + 1, name.data(), length);
  // An abstract name ends where the length says, not at a NUL, so only the bytes used are counted:
  // with sun_path at offset 2, a 30-byte name gives 2 + 1 + 30 = 33.
  return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + length);
}

// Closes a descriptor when the scope ends.
struct TFd {
  int Fd;
  ~TFd() {
    if (Fd >= 0) ::close(Fd);
  }
};

}  // namespace

bool TSingleInstance::RestoreRunningInstance(const std::string& title) {
  TFd fd{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  if (fd.Fd < 0) return false;
  sockaddr_un address;
  const socklen_t length = AddressOf(title, address);
  if (::connect(fd.Fd, reinterpret_cast<sockaddr*>(&address), length) != 0) return false;
  (void)!::send(fd.Fd, RestoreRequest, sizeof RestoreRequest, MSG_NOSIGNAL);
  // Wait briefly for the answer, so the window is restored before we go.
  pollfd p{fd.Fd, POLLIN, 0};
  if (::poll(&p, 1, 2000) > 0) {
    char answer[8];
    (void)!::recv(fd.Fd, answer, sizeof answer, 0);
  }
  // True even when no answer came in time, since the connection alone shows that an instance is
  // listening.
  return true;
}

TSingleInstance::TSingleInstance(const std::string& title, std::function<void()> onRestore)
    : FOnRestore(std::move(onRestore)) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  sockaddr_un address;
  const socklen_t length = AddressOf(title, address);
  // On failure FListener stays -1 and no thread starts, which is what Listening() reports.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 4) != 0 ||
      ::pipe2(FStop, O_CLOEXEC) != 0) {
    ::close(fd);
    return;
  }
  FListener = fd;
  FThread = std::thread([this] { Serve(); });
}

TSingleInstance::~TSingleInstance() {
  if (FThread.joinable()) {
    (void)!::write(FStop[1], "x", 1);
    FThread.join();
  }
  // Closed only after the join, because Serve polls these descriptors until it returns.
  for (int fd : {FListener, FStop[0], FStop[1]})
    if (fd >= 0) ::close(fd);
}

void TSingleInstance::Serve() {
  for (;;) {
    pollfd p[2] = {{FListener, POLLIN, 0}, {FStop[0], POLLIN, 0}};
    if (::poll(p, 2, -1) < 0) continue;
    if (p[1].revents) return;
    if (!(p[0].revents & POLLIN)) continue;
    TFd client{::accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC)};
    if (client.Fd < 0) continue;
    char request[sizeof RestoreRequest] = {};
    pollfd c{client.Fd, POLLIN, 0};
    // A client that connects but sends nothing holds up the loop for one second at most.
    if (::poll(&c, 1, 1000) <= 0) continue;
    const ssize_t n = ::recv(client.Fd, request, sizeof request, 0);
    // The size includes the closing NUL, so a whole request is 8 bytes.
    if (n == ssize_t(sizeof RestoreRequest) &&
        std::memcmp(request, RestoreRequest, sizeof request) == 0) {
      if (FOnRestore) FOnRestore();
      (void)!::send(client.Fd, "ok", 2, MSG_NOSIGNAL);
    }
  }
}

}  // namespace vemlo
