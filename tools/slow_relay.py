#!/usr/bin/env python3
"""A TCP relay on the loopback that passes what a server sends at a slow, steady rate, so a
download through it takes long enough to be watched (TLS goes through untouched: it relays
bytes, never reads them).

usage: slow_relay.py TARGET_PORT BYTES_PER_SECOND LIFETIME_SECONDS

Listens on a free port of 127.0.0.1, prints that port on one line, and relays each connection
to TARGET_PORT on 127.0.0.1: the client's bytes as they come, the server's at most
BYTES_PER_SECOND for each connection. Ends by itself after LIFETIME_SECONDS."""
import socket
import sys
import threading
import time

# The server's bytes go out in slices this large, each after its share of time.
SLICE = 1024


def pump(source, sink, rate):
    """Copies one direction until either side closes; `rate` None copies at once."""
    try:
        while True:
            chunk = source.recv(SLICE if rate else 65536)
            if not chunk:
                break
            sink.sendall(chunk)
            if rate:
                time.sleep(len(chunk) / rate)
    except OSError:
        pass
    finally:
        for s in (source, sink):
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


def relay(client, target_port, rate):
    try:
        server = socket.create_connection(("127.0.0.1", target_port))
    except OSError:
        client.close()
        return
    upstream = threading.Thread(target=pump, args=(client, server, None), daemon=True)
    upstream.start()
    pump(server, client, rate)
    upstream.join()
    client.close()
    server.close()


def main():
    if len(sys.argv) != 4:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    target_port, rate, lifetime = int(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3])
    listener = socket.create_server(("127.0.0.1", 0))
    print(listener.getsockname()[1], flush=True)
    ends_at = time.monotonic() + lifetime
    while (left := ends_at - time.monotonic()) > 0:
        listener.settimeout(left)
        try:
            client, _ = listener.accept()
        except socket.timeout:
            break
        threading.Thread(target=relay, args=(client, target_port, rate), daemon=True).start()
    return 0


if __name__ == "__main__":
    sys.exit(main())
