// Loopback servers that accept and never answer, for bench/bus/run.sh: COUNT of them,
// silent, or sending owserver's keep-alive every half second once asked, until standard
// input closes. Prints 127.0.0.1:PORT for each, then "ready".
// Usage: unanswering_servers silent|alive COUNT
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

enum { kMaxServers = 512, kMaxPeers = 4096, kKeepAliveEveryMs = 500, kHeaderBytes = 24 };

int main(int argc, char** argv) {
  if (argc != 3 || (strcmp(argv[1], "silent") != 0 && strcmp(argv[1], "alive") != 0)) {
    fprintf(stderr, "usage: %s silent|alive COUNT\n", argv[0]);
    return 2;
  }
  const int alive = strcmp(argv[1], "alive") == 0;
  const int count = atoi(argv[2]);
  if (count < 1 || count > kMaxServers) return 2;

  // Standard input, the listening sockets, then the connections.
  static struct pollfd fds[1 + kMaxServers + kMaxPeers];
  static int asked[1 + kMaxServers + kMaxPeers];
  nfds_t used = 0;
  fds[used++] = (struct pollfd){STDIN_FILENO, POLLIN, 0};
  for (int i = 0; i < count; ++i) {
    struct sockaddr_in address = {.sin_family = AF_INET};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || bind(fd, (struct sockaddr*)&address, length) != 0 || listen(fd, 16) != 0 ||
        getsockname(fd, (struct sockaddr*)&address, &length) != 0) {
      perror("listen");
      return 1;
    }
    printf("127.0.0.1:%u\n", (unsigned)ntohs(address.sin_port));
    fds[used++] = (struct pollfd){fd, POLLIN, 0};
  }
  printf("ready\n");
  fflush(stdout);

  // owserver's keep-alive: a header whose payload length is -1.
  unsigned char keep_alive[kHeaderBytes] = {0};
  memset(keep_alive + 4, 0xFF, 4);
  for (;;) {
    const int ready = poll(fds, used, alive ? kKeepAliveEveryMs : -1);
    if (ready < 0) continue;
    if (fds[0].revents) {
      char byte;
      if (read(STDIN_FILENO, &byte, 1) <= 0) return 0;
    }
    for (nfds_t i = 1; i < used; ++i) {
      if (!fds[i].revents) continue;
      if (i <= (nfds_t)count) {
        const int peer = accept4(fds[i].fd, NULL, NULL, SOCK_CLOEXEC);
        if (peer >= 0 && used < sizeof fds / sizeof fds[0]) {
          asked[used] = 0;
          fds[used++] = (struct pollfd){peer, POLLIN, 0};
        }
      } else {
        char request[256];
        if (recv(fds[i].fd, request, sizeof request, 0) > 0)
          asked[i] = 1;
        else
          fds[i].events = 0;  // closed: left as it is
      }
    }
    if (alive && ready == 0) {
      for (nfds_t i = 1 + (nfds_t)count; i < used; ++i) {
        if (asked[i]) send(fds[i].fd, keep_alive, sizeof keep_alive, MSG_NOSIGNAL);
      }
    }
  }
}
