#!/usr/bin/env python3
"""Breaks one rule at a time and tells which breaks no test notices.

Each list in tools/mutations/*.txt holds one-line source changes, each naming the rule it
breaks. For every change the script edits the file, builds the affected test programs
(incrementally), runs each of them once, whole, in one process, and puts the file back. At the
end it prints the changes that every test let through.

    tools/mutate.py                       # every list
    tools/mutate.py tools/mutations/player.txt --only spring
    tools/mutate.py --build-dir build/debug -j 4

List format: records separated by blank lines, '#' starts a comment line.

    tests: test_player test_hookables      # a record without "rule" sets the list's defaults

    rule: the muscle spring while reaching in the air is 100000
    file: src/player/PlayerMovement.cpp
    from: m->SetMuscleSpring(100000);
    to:   m->SetMuscleSpring(100);
    tests: test_player                     # optional; the list's default otherwise

"from" must match exactly one line of the file (add "occurrence: N", counted from 1, when the
text appears more than once); only that line changes. The file is always put back, also when
the run is interrupted; a run killed outright is repaired by the next one, which restores the
file it finds in its journal before doing anything else.
"""

import argparse
import json
import os
import signal
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TEST_TIMEOUT = 300


class Interrupted(Exception):
    pass


def on_signal(signum, _frame):
    raise Interrupted(signal.Signals(signum).name)


class Mutation:
    def __init__(self, fields, defaults, where):
        self.where = where
        self.rule = fields.get("rule", "")
        self.file = fields.get("file", "")
        self.old = fields.get("from", "")
        self.new = fields.get("to", "")
        self.occurrence = int(fields.get("occurrence", "1"))
        self.explicit_occurrence = "occurrence" in fields
        self.tests = (fields.get("tests") or defaults.get("tests", "")).split()
        # An empty "to" deletes the text.
        missing = [k for k in ("rule", "file", "from") if not fields.get(k)]
        missing += [] if "to" in fields else ["to"]
        if missing:
            raise SystemExit(f"{where}: missing {', '.join(missing)}")
        if not self.tests:
            raise SystemExit(f"{where}: no tests named (here or in the list's defaults)")
        if self.old == self.new:
            raise SystemExit(f"{where}: 'from' and 'to' are the same")


def parse_list(path):
    records, fields, start = [], {}, None
    lines = path.read_text().splitlines() + [""]
    for number, raw in enumerate(lines, 1):
        line = raw.rstrip()
        if line.lstrip().startswith("#"):
            continue
        if not line.strip():
            if fields:
                records.append((fields, f"{path}:{start}"))
            fields, start = {}, None
            continue
        key, sep, value = line.partition(":")
        if not sep or key.strip() not in ("rule", "file", "from", "to", "tests", "occurrence"):
            raise SystemExit(f"{path}:{number}: expected 'key: value', found {line!r}")
        if start is None:
            start = number
        # Values keep their inner spaces; one space after the colon is the separator.
        value = value[1:] if value.startswith(" ") else value
        key = key.strip()
        fields[key] = value.strip() if key in ("rule", "file", "tests", "occurrence") else value
    defaults, mutations = {}, []
    for fields, where in records:
        if "rule" not in fields:
            defaults.update(fields)
        else:
            mutations.append(Mutation(fields, defaults, where))
    return mutations


def apply(mutation, text):
    """The file's text with the change made, or an error message."""
    lines = text.split("\n")
    hits = [i for i, line in enumerate(lines) if mutation.old in line]
    if not hits:
        return None, f"'{mutation.old}' is not in {mutation.file}"
    if mutation.occurrence > len(hits):
        return None, f"'{mutation.old}' appears {len(hits)} times in {mutation.file}"
    if len(hits) > 1 and not mutation.explicit_occurrence:
        return None, (f"'{mutation.old}' appears on {len(hits)} lines of {mutation.file} "
                      f"(lines {', '.join(str(h + 1) for h in hits)}); say which with 'occurrence'")
    i = hits[mutation.occurrence - 1]
    if lines[i].count(mutation.old) != 1:
        return None, f"'{mutation.old}' appears twice on line {i + 1} of {mutation.file}"
    lines[i] = lines[i].replace(mutation.old, mutation.new)
    return "\n".join(lines), None


class Journal:
    """Remembers the original of the file being changed, on disk, until it is put back."""

    def __init__(self, build_dir):
        self.path = build_dir / "mutate-journal.json"

    def recover(self):
        if not self.path.exists():
            return
        entry = json.loads(self.path.read_text())
        target = ROOT / entry["file"]
        target.write_bytes(bytes.fromhex(entry["original"]))
        print(f"mutate: put back {entry['file']}, left changed by an earlier run", flush=True)
        self.path.unlink()

    def hold(self, rel, original):
        tmp = self.path.with_suffix(".tmp")
        tmp.write_text(json.dumps({"file": rel, "original": original.hex()}))
        os.replace(tmp, self.path)

    def release(self):
        if self.path.exists():
            self.path.unlink()


def run(cmd, cwd, timeout=None, env=None):
    """(exit code, output); the command and everything it started end with it."""
    p = subprocess.Popen(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         env=env, start_new_session=True)
    try:
        out, _ = p.communicate(timeout=timeout)
        return p.returncode, out.decode(errors="replace")
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGKILL)
        out, _ = p.communicate()
        return -1, out.decode(errors="replace") + "\n(timed out)"
    except BaseException:
        # Interrupted: no compiler may go on writing objects of a changed source.
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        p.wait()
        raise


def build(build_dir, targets, jobs):
    return run(["cmake", "--build", str(build_dir), "-j", str(jobs), "--target", *targets], ROOT)


def run_tests(build_dir, targets):
    """(all passed, first failing program and failed test names)."""
    env = dict(os.environ)
    env.setdefault("NUTRUN_TEST_BIN", str(build_dir / "src" / "app" / "nutrun"))
    for target in targets:
        program = build_dir / "tests" / target
        code, out = run([str(program)], build_dir / "tests", TEST_TIMEOUT, env)
        if code != 0:
            failed = sorted({l.split()[3] for l in out.splitlines()
                             if l.startswith("[  FAILED  ]") and len(l.split()) > 3
                             and "." in l.split()[3]})
            return False, f"{target}: " + (", ".join(failed) if failed else f"exit {code}")
    return True, ""


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("lists", nargs="*", type=Path,
                        help="mutation lists (default: tools/mutations/*.txt)")
    parser.add_argument("--build-dir", type=Path, default=ROOT / "build" / "debug")
    parser.add_argument("-j", "--jobs", type=int, default=4)
    parser.add_argument("--only", default="", help="only changes whose rule contains this text")
    args = parser.parse_args()
    build_dir = args.build_dir.resolve()
    lists = args.lists or sorted((ROOT / "tools" / "mutations").glob("*.txt"))
    mutations = [m for path in lists for m in parse_list(path) if args.only in m.rule]
    if not mutations:
        raise SystemExit("mutate: no changes to make")

    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, on_signal)
    journal = Journal(build_dir)
    journal.recover()

    targets = sorted({t for m in mutations for t in m.tests})
    code, out = build(build_dir, targets, args.jobs)
    if code != 0:
        raise SystemExit("mutate: the unchanged sources do not build:\n" + out[-3000:])
    ok, why = run_tests(build_dir, targets)
    if not ok:
        raise SystemExit(f"mutate: the tests fail before any change ({why})")

    results = []  # (mutation, outcome, detail)
    started = time.monotonic()
    current = None
    try:
        for n, m in enumerate(mutations, 1):
            path = ROOT / m.file
            original = path.read_bytes()
            changed, error = apply(m, original.decode())
            if error:
                results.append((m, "bad change", error))
                print(f"[{n}/{len(mutations)}] bad change  {m.rule}: {error}", flush=True)
                continue
            journal.hold(m.file, original)
            current = (path, original)
            path.write_text(changed)
            code, out = build(build_dir, m.tests, args.jobs)
            if code != 0:
                outcome, detail = "no build", "the change does not compile"
            else:
                ok, why = run_tests(build_dir, m.tests)
                outcome, detail = ("SURVIVED", "every test passed") if ok else ("caught", why)
            path.write_bytes(original)
            current = None
            journal.release()
            results.append((m, outcome, detail))
            print(f"[{n}/{len(mutations)}] {outcome:<8} {m.rule}  ({detail})", flush=True)
    except Interrupted as e:
        print(f"\nmutate: interrupted ({e}); putting the file back", flush=True)
        return_code = 130
    else:
        return_code = 0
    finally:
        if current:
            current[0].write_bytes(current[1])
        journal.release()

    # Leave the build as the sources are (after an interruption the next build does it).
    if not return_code:
        build(build_dir, targets, args.jobs)

    survived = [r for r in results if r[1] == "SURVIVED"]
    unusable = [r for r in results if r[1] in ("bad change", "no build")]
    caught = [r for r in results if r[1] == "caught"]
    minutes = (time.monotonic() - started) / 60
    print(f"\n{len(results)} changes tried in {minutes:.1f} min: {len(caught)} caught, "
          f"{len(survived)} not caught, {len(unusable)} could not be tried")
    for m, _, _ in survived:
        print(f"NOT CAUGHT  {m.where}  {m.rule}\n            {m.file}: {m.old.strip()}  ->  "
              f"{m.new.strip()}")
    for m, outcome, detail in unusable:
        print(f"UNUSABLE    {m.where}  {m.rule}: {detail}")
    if return_code:
        return return_code
    return 1 if survived or unusable else 0


if __name__ == "__main__":
    sys.exit(main())
