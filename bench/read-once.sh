#!/usr/bin/env bash
# How many bytes glyphtool reads of its inputs against the distinct bytes it needs, and how
# long it takes against cat of the same files. Inputs: the Windows DLLs Wine ships (when Wine
# is there, the x86_64 ones) and a library made here (1,200 icons, 16-bit), plus a PE library
# of 2,000 groups when MinGW is there.
#
# Reads are counted under strace: every pread64/preadv/read of an input's descriptor. Reads
# are of whole 4 KiB pages, none of them ahead of need, so the distinct bytes needed are the
# distinct pages any read touched; "x" is bytes read over that. "stat" counts the stat-family
# calls per input.
#   bench/read-once.sh            RUNS=21 by default
set -euo pipefail
. "$(dirname "$0")/lib.sh" 21
bench_deps strace
bench_build glyphtool
bench_work
bench_timer
bench_corpus

wine=""
for d in /usr/lib/x86_64-linux-gnu/wine/x86_64-windows /usr/lib/wine/x86_64-windows \
         /opt/wine-stable/lib/wine/x86_64-windows; do
  if [ -d "$d" ]; then wine=$d; break; fi
done

GLYPHTOOL="$glyphtool" RUNS="$runs" WINE="$wine" python3 - <<'PY'
import glob, os, re, subprocess
g, runs, wine = os.environ["GLYPHTOOL"], os.environ["RUNS"], os.environ["WINE"]
PAGE = 4096
call = re.compile(r'^(\w+)\((.*)\) +=  *(-?\d+)')

def traced(args, inputs):
    """Bytes read of the inputs, distinct bytes of the pages read, reads, stat calls per input."""
    out = subprocess.run(["strace", "-qq", "-s", "0", "-e", "signal=none",
                          "-e", "trace=openat,open,close,read,pread64,preadv,stat,lstat,"
                                "newfstatat,fstat,statx", "-o", "trace.txt"] + args,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    names = set(os.path.abspath(p) for p in inputs) | set(inputs)
    fds, pages, total, reads, stats = {}, set(), 0, 0, 0
    for line in open("trace.txt"):
        m = call.match(line.strip())
        if not m:
            continue
        name, params, result = m.group(1), m.group(2), int(m.group(3))
        first = params.split(",")[0].strip()
        quoted = re.findall(r'"([^"]*)"', params)
        if name in ("openat", "open"):
            if any(q in names for q in quoted) and result >= 0:
                fds[result] = quoted[0]
        elif name == "close":
            fds.pop(int(first), None)
        elif name in ("stat", "lstat", "statx", "newfstatat", "fstat"):
            if any(q in names for q in quoted) or (first.isdigit() and int(first) in fds and
                                                    (name == "fstat" or '""' in params)):
                stats += 1
        elif name in ("read", "pread64", "preadv") and first.isdigit() and int(first) in fds:
            if result <= 0:
                continue
            if name == "read":
                continue  # no input is read sequentially; counted below if ever
            offset = int(params.rsplit(",", 1)[1])
            total += result
            reads += 1
            pages.update((fds[int(first)], p)
                         for p in range(offset // PAGE, (offset + result - 1) // PAGE + 1))
    distinct = len(pages) * PAGE
    return total, distinct, reads, stats / max(1, len(inputs))

def timed_together(cmds):
    args = ["./timed", runs] + [(fresh + "|" if fresh else "") + cmd for cmd, fresh in cmds]
    return [float(x) for x in subprocess.run(args, capture_output=True, text=True,
                                             check=True).stdout.split()]

inputs = [("library.icl (1,200 icons, 16-bit)", "library.icl")]
if os.path.exists("pe2000.dll"):
    inputs.append(("pe2000.dll (2,000 groups, MinGW)", "pe2000.dll"))
dlls = sorted(glob.glob(os.path.join(wine, "*.dll"))) if wine else []
for dll in dlls:
    listed = subprocess.run([g, "list", dll], capture_output=True, text=True).stdout
    if listed.strip():
        inputs.append((os.path.basename(dll), dll))

print("%-36s %-10s %10s %10s %6s %6s %6s" % ("input", "command", "read", "distinct", "x", "reads", "stat"))
worst = 0.0
for label, path in inputs:
    for command, args in (("list", [g, "list", path]),
                          ("export", [g, "export", "--all", "-o", "out", path]),
                          ("thumbnail", [g, "thumbnail", "-s", "128", path, "thumb.png"])):
        subprocess.run(["rm", "-rf", "out"]); os.mkdir("out")
        total, distinct, reads, stats = traced(args, [path])
        ratio = total / distinct if distinct else 0
        worst = max(worst, ratio)
        print("%-36s %-10s %10d %10d %6.3f %6d %6.1f" % (label, command, total, distinct, ratio,
                                                        reads, stats))
print("worst bytes read / distinct bytes needed: x%.3f" % worst)

if dlls:
    with open("dlls.txt", "w") as f:
        f.write("\n".join(dlls))
    total, distinct, reads, stats = traced([g, "list"] + dlls, dlls)
    size = sum(os.path.getsize(d) for d in dlls)
    print("list of all %d DLLs in one call: %d bytes read in %d reads (%.4f of their %d bytes;"
          " x%.3f of the distinct bytes needed), %.2f stat calls per input"
          % (len(dlls), total, reads, total / size, size, total / distinct, stats))
    for name, cmd in (("listall.sh", g + " list"), ("catall.sh", "cat")):
        with open(name, "w") as f:
            f.write("#!/bin/sh\nexec %s $(cat %s/dlls.txt)\n" % (cmd, os.getcwd()))
        os.chmod(name, 0o755)
    shell32 = os.path.join(wine, "shell32.dll")
    t, c, ta, ca = timed_together([(g + " list " + shell32, None), ("cat " + shell32, None),
                                   ("./listall.sh", None), ("./catall.sh", None)])
    print("list shell32.dll %.2f ms   cat %.2f ms   (x%.2f)" % (t, c, t / c))
    print("list of all DLLs %.2f ms   cat %.2f ms   (x%.3f)" % (ta, ca, ta / ca))
else:
    print("(Wine's DLLs not found: install wine64 for the DLL rows)")
PY
