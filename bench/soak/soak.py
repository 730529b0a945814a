#!/usr/bin/env python3
"""The engine's memory and "/health" under 1,000 idle connections and 50 concurrent uploads of the
largest DANFE body, with the real connection bounds.

  bench/soak/soak.py ENGINE-BINARY [--bounds]
  bench/soak/soak.py ENGINE-BINARY --hostile [ATTRIBUTES]

Prints the engine's resident memory idle, with the idle connections, and at its peak (VmHWM),
also over the bodies in flight, the slowest "/health" answer while the uploads run, and the
uploads' time. With --bounds it also waits for the keep-alive (60 s) and header (15 s) bounds to
close idle connections and slow header writers, and says how many were still open.

With --hostile it measures instead how long a valid DANFE takes alone and while eight documents
whose one start tag carries ATTRIBUTES attributes (100,000 by default, about 1 MB each) are sent
at once, and how each of those was answered.

  bench/soak/soak.py ENGINE-BINARY --bodies [BUDGET-MIB]
  bench/soak/soak.py ENGINE-BINARY --hang-ups [BUDGET-MIB]

With --bodies it sends one body to each of four fresh engines whose DANFE budget is BUDGET-MIB (14
by default): 14 MiB of "x", the largest NF-e, 14 MiB of invalid UTF-8 bytes and the largest NF-e
with invalid bytes in every item, and prints the peak each added to the engine's memory. With
--hang-ups eight clients send the largest NF-e at once and hang up, and a small document is sent
after them: its time beside its time alone, the engine's CPU time and the requests counted.
"""
import os
import resource
import socket
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BODY_LIMIT = 14_680_064


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def memory_kib(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def exchange(port, request, timeout=120):
    """Sends one request with Connection: close and returns (status, body)."""
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as s:
        s.sendall(request)
        chunks = []
        while True:
            chunk = s.recv(1 << 16)
            if not chunk:
                break
            chunks.append(chunk)
    reply = b"".join(chunks)
    head, _, body = reply.partition(b"\r\n\r\n")
    return int(head.split(b" ")[1]), body


def fixture_document():
    """The 41-item fixture that the largest and the hostile documents are made from."""
    with open(os.path.join(ROOT, "fiscal/danfe/tests/fixtures/many-items-carrier-procNFe.xml"),
              "rb") as f:
        return f.read()


def largest_document(item_change=lambda item: item):
    """Copies of the first item of the 41-item fixture added before its totals up to the limit,
    as the tests make it; `item_change` makes each copy from the first."""
    xml = fixture_document()
    det = xml.index(b"<det ")
    item = item_change(xml[det:xml.index(b"</det>", det) + 6])
    count = (BODY_LIMIT - len(xml)) // len(item)
    at = xml.index(b"<total>")
    return xml[:at] + item * count + xml[at:]


def attribute_list(count):
    """`count` distinct empty attributes, as one start tag would hold them."""
    return b" ".join(b'a%d=""' % i for i in range(count))


def hostile_document(attributes):
    """One start tag with `attributes` distinct attributes: a shape no NF-e has."""
    return b'<nfeProc><NFe><infNFe ' + attribute_list(attributes) + b'/></NFe></nfeProc>'


def danfe_request(document):
    return (b"POST /api/v1/danfe/pdf HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
            b"Content-Length: %d\r\n\r\n" % len(document)) + document


def timed_danfe(port, document, timeout=300):
    started = time.monotonic()
    status, body = exchange(port, danfe_request(document), timeout)
    return status, time.monotonic() - started, body


def measure_hostile(port, attributes):
    valid = fixture_document()
    alone = min(timed_danfe(port, valid)[1] for _ in range(5))
    hostile = hostile_document(attributes)
    answers = []
    def send_hostile():
        answers.append(timed_danfe(port, hostile))
    senders = [threading.Thread(target=send_hostile) for _ in range(8)]
    for t in senders:
        t.start()
    time.sleep(0.2)
    status, during, _ = timed_danfe(port, valid)
    for t in senders:
        t.join()
    print(f"valid DANFE alone: {alone * 1000:.0f} ms")
    print(f"valid DANFE while 8 x {len(hostile) / 1e6:.2f} MB documents of {attributes} "
          f"attributes run: {during * 1000:.0f} ms (status {status})")
    for status, seconds, body in sorted(answers, key=lambda a: a[1]):
        print(f"  hostile: {status} in {seconds * 1000:.0f} ms {body[:80]!r}")


def summary(port):
    """The engine's /api/metrics/summary as a dict."""
    import json
    return json.loads(exchange(port, b"GET /api/metrics/summary HTTP/1.1\r\nHost: x\r\n"
                                     b"Connection: close\r\n\r\n")[1])


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def measure_bodies(engine, budget_mib):
    """The peak memory one body adds to a fresh engine, for each kind of body."""
    bodies = [
        ("14 MiB of 'x'", b"x" * BODY_LIMIT),
        ("the largest NF-e", largest_document()),
        ("14 MiB of invalid bytes", b"\xff" * BODY_LIMIT),
        ("the largest NF-e, invalid bytes in each item",
         largest_document(lambda item: item.replace(b"<xProd>", b"<xProd>" + b"\xff" * 200))),
    ]
    added = {}
    for name, body in bodies:
        process, port = start_engine(engine, {"FISCAL_DOCUMENTS_DANFE_BUDGET_MIB": str(budget_mib)})
        try:
            time.sleep(0.5)
            before = memory_kib(process.pid, "VmHWM")
            status, seconds, _ = timed_danfe(port, body)
            added[name] = (memory_kib(process.pid, "VmHWM") - before) / 1024
            print(f"{name} ({len(body) / 1e6:.1f} MB): {status} in {seconds:.2f} s, peak added "
                  f"{added[name]:.1f} MiB")
        finally:
            process.terminate()
            process.wait()
    valid = added["the largest NF-e"]
    print(f"invalid bytes over the largest NF-e: {added['14 MiB of invalid bytes'] / valid:.2f}; "
          f"NF-e with invalid bytes over it: "
          f"{added['the largest NF-e, invalid bytes in each item'] / valid:.2f}")


def measure_hang_ups(engine, budget_mib):
    """Eight clients send the largest NF-e and hang up; then a small document is timed."""
    small = open(os.path.join(ROOT, "fiscal/danfe/tests/fixtures/cpf-recipient-carrier-procNFe.xml"),
                 "rb").read()
    process, port = start_engine(engine, {"FISCAL_DOCUMENTS_DANFE_BUDGET_MIB": str(budget_mib)})
    try:
        time.sleep(0.5)
        alone = min(timed_danfe(port, small)[1] for _ in range(5))
        counted_before = summary(port)["requestsTotal"]
        upload = danfe_request(largest_document())
        cpu_before = cpu_seconds(process.pid)
        def hang_up():
            with socket.create_connection(("127.0.0.1", port)) as s:
                s.sendall(upload)
        clients = [threading.Thread(target=hang_up) for _ in range(8)]
        for t in clients:
            t.start()
        for t in clients:
            t.join()
        status, after, _ = timed_danfe(port, small)
        # Until the engine is idle again: no CPU time spent for a second.
        spent = cpu_seconds(process.pid)
        while True:
            time.sleep(1)
            now = cpu_seconds(process.pid)
            if now - spent < 0.02:
                break
            spent = now
        counted = summary(port)["requestsTotal"] - counted_before
        print(f"small document ({len(small) / 1e3:.0f} KB) alone: {alone:.3f} s; after 8 x "
              f"{len(upload) / 1e6:.1f} MB uploads that hung up: {after:.3f} s (status {status})")
        print(f"engine CPU time from the uploads on: {spent - cpu_before:.2f} s; requests counted: "
              f"{counted}")
    finally:
        process.terminate()
        process.wait()


def closed(s):
    try:
        return s.recv(1) == b""
    except BlockingIOError:
        return False
    except OSError:
        return True


def start_engine(engine, settings=None):
    """The engine on a free loopback port, its Auto NFe off and `settings` in its environment,
    once "/health" answers: (process, port)."""
    port = free_port()
    env = {"PATH": os.environ.get("PATH", ""), "FISCAL_DOCUMENTS_AUTO_DISABLED": "1",
           "FISCAL_DOCUMENTS_ENGINE_ADDR": f"127.0.0.1:{port}", **(settings or {})}
    process = subprocess.Popen([engine], env=env, stderr=subprocess.DEVNULL)
    for _ in range(100):
        try:
            exchange(port, b"GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
            break
        except OSError:
            time.sleep(0.05)
    return process, port


def main():
    # Thousands of sockets here and in the engine, which inherits the limit.
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    bounds = "--bounds" in sys.argv
    for mode, measure in (("--bodies", measure_bodies), ("--hang-ups", measure_hang_ups)):
        if mode in sys.argv:
            at = sys.argv.index(mode) + 1
            budget = int(sys.argv[at]) if at < len(sys.argv) and sys.argv[at].isdigit() else 14
            measure(sys.argv[1], budget)
            return
    process, port = start_engine(sys.argv[1])
    try:
        time.sleep(0.5)
        if "--hostile" in sys.argv:
            at = sys.argv.index("--hostile") + 1
            count = int(sys.argv[at]) if at < len(sys.argv) and sys.argv[at].isdigit() else 100_000
            measure_hostile(port, count)
            return
        idle_rss = memory_kib(process.pid, "VmRSS")

        idle = [socket.create_connection(("127.0.0.1", port)) for _ in range(1000)]
        opened_at = time.monotonic()
        time.sleep(0.5)
        with_idle_rss = memory_kib(process.pid, "VmRSS")

        document = largest_document()
        upload = danfe_request(document)
        statuses = []
        def send_upload():
            statuses.append(exchange(port, upload)[0])
        health = []
        done = threading.Event()
        def poll_health():
            while not done.is_set():
                started = time.monotonic()
                status, body = exchange(port, b"GET /health HTTP/1.1\r\nHost: x\r\n"
                                              b"Connection: close\r\n\r\n")
                health.append((time.monotonic() - started, status == 200 and
                               body == b'{"status":"ok"}'))
                time.sleep(0.02)
        poller = threading.Thread(target=poll_health)
        poller.start()
        started = time.monotonic()
        uploads = [threading.Thread(target=send_upload) for _ in range(50)]
        for t in uploads:
            t.start()
        for t in uploads:
            t.join()
        upload_seconds = time.monotonic() - started
        done.set()
        poller.join()
        peak_rss = memory_kib(process.pid, "VmHWM")
        time.sleep(1)
        after_rss = memory_kib(process.pid, "VmRSS")

        print(f"engine RSS idle: {idle_rss / 1024:.1f} MiB")
        print(f"engine RSS with 1000 idle connections: {with_idle_rss / 1024:.1f} MiB")
        bodies_mib = 50 * len(document) / (1 << 20)
        print(f"engine RSS peak during 50 x 14 MiB uploads: {peak_rss / 1024:.1f} MiB")
        print(f"bodies in flight: {bodies_mib:.1f} MiB; peak over them: "
              f"{peak_rss / 1024 / bodies_mib:.2f}")
        print(f"engine RSS after the uploads: {after_rss / 1024:.1f} MiB")
        print(f"uploads: {statuses.count(200)}/50 answered 200 in {upload_seconds:.1f} s"
              + ("" if statuses.count(200) == 50 else f" (statuses {sorted(set(statuses))})"))
        print(f"/health during the uploads: {sum(ok for _, ok in health)}/{len(health)} ok, "
              f"slowest {max(t for t, _ in health) * 1000:.0f} ms")

        if bounds:
            slow = []
            for _ in range(100):
                s = socket.create_connection(("127.0.0.1", port))
                s.sendall(b"GET /health HTTP/1.1\r\nHost: x\r\n")
                s.setblocking(False)
                slow.append(s)
            slow_at = time.monotonic()
            for s in idle:
                s.setblocking(False)
            while time.monotonic() - slow_at < 16:
                for s in slow:
                    try:
                        s.send(b"X")
                    except OSError:
                        pass
                time.sleep(1)
            open_slow = sum(not closed(s) for s in slow)
            time.sleep(max(0.0, opened_at + 61 - time.monotonic()))
            open_idle = sum(not closed(s) for s in idle)
            print(f"slow header writers open after 16 s: {open_slow}/100")
            print(f"idle connections open after 61 s: {open_idle}/1000")
    finally:
        process.terminate()
        process.wait()


if __name__ == "__main__":
    main()
