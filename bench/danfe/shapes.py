#!/usr/bin/env python3
"""How long the DANFE route takes over documents shaped to make its reader, model or page work
harder than their size: one row per shape with its size, status and time.

  bench/danfe/shapes.py ENGINE-BINARY [--quick]

Each shape is sent alone to an engine started on a free loopback port; an answer is awaited for
at most 120 s. --quick leaves out the shapes that take long without the reader's bounds.
"""
import os
import re
import socket
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "soak"))
from soak import (BODY_LIMIT, attribute_list, fixture_document, largest_document,  # noqa: E402
                  start_engine, timed_danfe)


def post(port, body, timeout=120):
    try:
        status, seconds, reply = timed_danfe(port, body, timeout)
    except socket.timeout:
        return "none", timeout, b""
    return str(status), seconds, reply


def replaced(xml, pattern, replacement, count=1):
    return re.sub(pattern, replacement, xml, count=count, flags=re.S)


def shapes(quick):
    base = fixture_document()
    before_total = base.index(b"<total>")

    def with_items(count, of):
        return base[:before_total] + of * count + base[before_total:]

    def on_infnfe(count):
        return replaced(base, rb"<infNFe ", b"<infNFe " + attribute_list(count) + b" ")

    def in_infadic(markup):
        return replaced(base, rb"<infAdic>", b"<infAdic>" + markup)

    def as_infcpl(text):
        return replaced(base, rb"<infCpl>.*?</infCpl>", b"<infCpl>" + text + b"</infCpl>")

    rows = [
        ("valid: 41 items (fixture)", base),
        ("valid: largest body, copies of one item", largest_document()),
        ("20,000 attributes on infNFe (0.2 MB)", on_infnfe(20000)),
    ]
    if not quick:
        rows += [
            ("40,000 attributes on infNFe (0.5 MB)", on_infnfe(40000)),
            ("100,000 attributes on infNFe (1.2 MB)", on_infnfe(100000)),
        ]
    rows += [
        ("64 attributes on each of 20,000 elements",
         in_infadic((b"<x " + attribute_list(64) + b"/>") * 20000)),
        ("2,000 nested namespace declarations",
         in_infadic(b"".join(b"<e xmlns:p%d=\"u\">" % i for i in range(2000)) + b"</e>" * 2000)),
        ("element name of 40,000 letters", in_infadic(b"<" + b"n" * 40000 + b"/>")),
        ("element names of 40,000 letters, 300 times", in_infadic((b"<" + b"n" * 40000 + b"/>") * 300)),
        ("attribute value of 10 MB (Id)",
         replaced(base, rb'Id="NFe', b'Id="NFe' + b"9" * 10_000_000)),
        ("infCpl of 9 MB, one word", as_infcpl(b"x" * 9_000_000)),
        ("infCpl of 9 MB, short words", as_infcpl(b"ab " * 3_000_000)),
        ("infCpl of 1,000,000 character references", as_infcpl(b"&#233;" * 1_000_000)),
        ("infCpl as 500,000 text pieces between comments", as_infcpl(b"a<!---->" * 500_000)),
        ("xProd of 5 MB on the first item",
         replaced(base, rb"<xProd>.*?</xProd>", b"<xProd>" + b"produto " * 640_000 + b"</xProd>")),
        ("xNome of the recipient of 5 MB",
         replaced(base, rb"(<dest>.*?<xNome>).*?(</xNome>)", rb"\1" + b"Nome " * 1_000_000 + rb"\2")),
        ("200,000 empty det elements",
         with_items(200_000, b'<det nItem="1"><prod><cProd/><xProd/></prod></det>')),
        ("250 levels of nesting, 5,000 times", in_infadic((b"<e>" * 250 + b"</e>" * 250) * 5000)),
        ("100,000 siblings before ide", replaced(base, rb"<ide>", b"<s/>" * 100_000 + b"<ide>")),
    ]
    return rows


def main():
    quick = "--quick" in sys.argv
    process, port = start_engine(sys.argv[1])
    try:
        print("| shape | size | status | time |\n|---|---:|---|---:|")
        for name, body in shapes(quick):
            if len(body) > BODY_LIMIT:
                body = body[:BODY_LIMIT]
                name += " (cut to the limit)"
            status, seconds, reply = post(port, body)
            note = "" if status in ("200", "none") else " " + reply[:70].decode(errors="replace")
            print(f"| {name} | {len(body) / 1e6:.2f} MB | {status}{note} | {seconds * 1000:.0f} ms |",
                  flush=True)
    finally:
        process.terminate()
        process.wait()


if __name__ == "__main__":
    main()
