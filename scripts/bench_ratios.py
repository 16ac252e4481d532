"""Prints "ratio <name> <ours/peer>" for each benchmark pair in Google Benchmark JSON files.

A pair is two benchmarks named "<name>/ours<rest>" and "<name>/peer<rest>"; the ratio is
ours/peer in bytes per second when both report it, otherwise peer time / our time, so a
ratio above 1 always means we are faster. With --merge FILE the inputs are also written to
FILE as one JSON document.
"""
import json
import sys


def load(paths):
    runs = []
    for path in paths:
        with open(path) as f:
            text = f.read()
        if not text.strip():
            continue  # a program whose benchmarks the filter left out writes nothing
        benchmarks = json.loads(text).get("benchmarks", [])
        runs.extend(b for b in benchmarks if b.get("run_type", "iteration") == "iteration")
    return runs


def ratios(runs):
    by_name = {b["name"]: b for b in runs}
    for name, ours in by_name.items():
        head, sep, rest = name.partition("/ours")
        if not sep:
            continue
        peer = by_name.get(head + "/peer" + rest)
        if peer is None:
            continue
        if "bytes_per_second" in ours and "bytes_per_second" in peer:
            value = ours["bytes_per_second"] / peer["bytes_per_second"]
        else:
            value = peer["real_time"] / ours["real_time"]
        yield head + rest, value


def main(argv):
    merge = None
    if "--merge" in argv:
        i = argv.index("--merge")
        merge = argv[i + 1]
        del argv[i:i + 2]
    runs = load(argv)
    for name, value in ratios(runs):
        print(f"ratio {name} {value:.2f}")
    if merge:
        with open(merge, "w") as f:
            json.dump({"benchmarks": runs}, f, indent=1)


if __name__ == "__main__":
    main(sys.argv[1:])
