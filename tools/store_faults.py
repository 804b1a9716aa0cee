#!/usr/bin/env python3
"""Runs the game's saves under kills and on a full disk, and prints the figures.

    tools/store_faults.py BUILD/zorubaton [--kills N] [--full-disk] [--folders]

Kills: the headless game goes from the hub to the options and back again and again, toggling
MIDI, so each opening of the hub saves one of two files; it is killed at a random instant while
the file is looked at without pause. After each kill the file must be there and be one of the two.
Full disk (root only): a small tmpfs is filled to leave 0 to 20 KiB free, and the hub's save must
fail with one message, leaving the old file and no temporary behind. Folders: settings folders
and environments that went wrong before (a folder, link or pipe as the file, a folder as the
backup, no usable home, ...), each checked for its expected end.
"""
import argparse
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

HUB_LOOP = "key Return\n" + "click Com(2)\nclick OPT3\nclick iii(0)\n" * 2000


def settings_versions(exe, folder):
    """The two files the loop writes: one hub opening, then one toggle more."""
    versions = []
    for script in ("key Return\n", "key Return\nclick Com(2)\nclick OPT3\nclick iii(0)\n"):
        subprocess.run([exe, "--headless", "--store", folder], input=script.encode(),
                       stdout=subprocess.DEVNULL, check=True)
        with open(os.path.join(folder, "ZOR.ini"), "rb") as f:
            versions.append(f.read())
    assert versions[0] != versions[1]
    return set(versions)


def kill_loop(exe, kills, seed):
    rng = random.Random(seed)
    with tempfile.TemporaryDirectory(prefix="zor-kills-") as folder:
        versions = settings_versions(exe, folder)
        path = os.path.join(folder, "ZOR.ini")
        looks = missing = bad = leftovers = 0
        started = time.monotonic()
        for _ in range(kills):
            child = subprocess.Popen([exe, "--headless", "--store", folder],
                                     stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
            child.stdin.write(HUB_LOOP.encode())
            child.stdin.close()
            kill_at = time.monotonic() + rng.uniform(0.0, 0.08)
            while time.monotonic() < kill_at:
                looks += 1
                if not os.path.exists(path):
                    missing += 1
            child.send_signal(signal.SIGKILL)
            child.wait()
            if any(".tmp-" in name for name in os.listdir(folder)):
                leftovers += 1
            try:
                with open(path, "rb") as f:
                    if f.read() not in versions:
                        bad += 1
            except FileNotFoundError:
                missing += 1
        took = time.monotonic() - started
        print(f"kills {kills} in {took:.1f} s: looks {looks}, instants with no file {missing}, "
              f"files neither old nor new {bad}, kills that left a temporary {leftovers}")
        return missing == 0 and bad == 0


def fill(path, leave):
    """Fills the file system of `path`, then gives `leave` bytes back."""
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC)
    for chunk in (65536, 4096, 1):
        try:
            while True:
                os.write(fd, b"x" * chunk)
        except OSError:
            pass
    os.ftruncate(fd, max(0, os.fstat(fd).st_size - leave))
    os.close(fd)


def toggled(settings):
    if b"opti0=1\n" in settings:
        return settings.replace(b"opti0=1\n", b"opti0=0\n")
    return settings.replace(b"opti0=0\n", b"opti0=1\n")


def full_disk(exe):
    if os.geteuid() != 0:
        print("full disk: skipped, mounting a tmpfs needs root")
        return True
    ok = True
    runs = failed_runs = told = 0
    with tempfile.TemporaryDirectory(prefix="zor-full-") as mount:
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", mount], check=True)
        try:
            folder = os.path.join(mount, "store")
            os.mkdir(folder)
            path = os.path.join(folder, "ZOR.ini")
            subprocess.run([exe, "--headless", "--store", folder], input=b"key Return\n",
                           stdout=subprocess.DEVNULL, check=True)
            filler = os.path.join(mount, "filler")
            for free in range(0, 20481, 1024):
                with open(path, "rb") as f:
                    old = f.read()
                fill(filler, free)
                script = "answer OK\nkey Return\nclick Com(2)\nclick OPT3\nclick iii(0)\n"
                r = subprocess.run([exe, "--headless", "--store", folder], input=script.encode(),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                runs += 1
                with open(path, "rb") as f:
                    now = f.read()
                err = r.stderr.decode(errors="replace")
                names = os.listdir(folder)
                lines = err.count("could not save settings")
                told += lines
                failed_runs += lines > 0
                if (r.returncode != 0 or now not in (old, toggled(old)) or lines > 1
                        or any(".tmp-" in n for n in names)):
                    ok = False
                    print(f"  free {free}: status {r.returncode}, names {names}, stderr {err!r}")
                os.remove(filler)
        finally:
            subprocess.run(["umount", mount], check=True)
    print(f"full disk: {runs} runs with 0 to 20 KiB free, {failed_runs} with a failed save, "
          f"{told} lines told, file whole and old-or-new every time: {ok}")
    return ok


def folder_faults(exe):
    """Settings folders and environments that went wrong before; each must end as expected."""
    results = []
    hub_round = "answer OK\nkey Return\nclick Com(2)\nclick OPT3\nclick iii(0)\n"

    def headless(folder, script=hub_round):
        r = subprocess.run([exe, "--headless", "--store", folder], input=script.encode(),
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=20)
        return r.returncode, r.stderr.decode(errors="replace")

    def settings_ok(folder):
        with open(os.path.join(folder, "ZOR.ini"), "rb") as f:
            text = f.read()
        return text.startswith(b"[1]\n") and text.count(b"=") == 15

    def case(name, check):
        try:
            ok = bool(check())
        except Exception as e:  # a case that raises has failed
            print(f"  {name}: {e!r}")
            ok = False
        if not ok:
            print(f"  {name}: not as expected")
        results.append(ok)

    with tempfile.TemporaryDirectory(prefix="zor-folders-") as root:
        n = iter(range(1000))

        def fresh(setup=None):
            folder = os.path.join(root, f"f{next(n)}")
            os.mkdir(folder)
            if setup:
                setup(folder)
            return folder

        def missing_folder():
            folder = os.path.join(root, "not", "yet")
            return headless(folder)[0] == 0 and settings_ok(folder)

        def ini_is_folder():
            folder = fresh(lambda f: os.makedirs(os.path.join(f, "ZOR.ini", "x")))
            status, err = headless(folder)
            return status == 0 and settings_ok(folder) and err.count("\n") == 1 and \
                os.path.isdir(os.path.join(folder, "ZOR.ini.corrupt-1", "x"))

        def bak_is_folder():
            folder = fresh()
            headless(folder, "key Return\n")
            os.makedirs(os.path.join(folder, "ZOR.ini.bak", "x"))
            status, err = headless(folder)
            return status == 0 and settings_ok(folder) and err.count("could not keep") == 1

        def ini_is_link():
            target = os.path.join(root, "target.txt")
            with open(target, "w") as f:
                f.write("[1]\nopti2=600\n")
            folder = fresh(lambda f: os.symlink(target, os.path.join(f, "ZOR.ini")))
            status, _ = headless(folder)
            with open(target) as f:
                return status == 0 and settings_ok(folder) and f.read() == "[1]\nopti2=600\n"

        def ini_is_fifo():
            folder = fresh(lambda f: os.mkfifo(os.path.join(f, "ZOR.ini")))
            return headless(folder)[0] == 0 and settings_ok(folder)

        def ini_empty():
            folder = fresh(lambda f: open(os.path.join(f, "ZOR.ini"), "w").close())
            status, err = headless(folder)
            return status == 0 and settings_ok(folder) and err == ""

        def ini_huge():
            def plant(f):
                with open(os.path.join(f, "ZOR.ini"), "w") as out:
                    out.write("[1]\n" + "k=" + "v" * (2 << 20) + "\n")
            folder = fresh(plant)
            status, _ = headless(folder)
            return status == 0 and settings_ok(folder) and \
                os.path.exists(os.path.join(folder, "ZOR.ini.corrupt-1"))

        def damaged_with_backup():
            def plant(f):
                with open(os.path.join(f, "ZOR.ini"), "w") as out:
                    out.write("garbage")
                with open(os.path.join(f, "ZOR.ini.bak"), "w") as out:
                    out.write("[1]\nopti2=600\n")
            folder = fresh(plant)
            headless(folder)
            with open(os.path.join(folder, "ZOR.ini")) as f:
                return "opti2=600" in f.read()

        def leftovers():
            dead = subprocess.Popen(["true"])
            dead.wait()
            names = [f"ZOR.ini.tmp-{dead.pid}", f"ZOR.ini.tmp-{dead.pid}.bak"]
            folder = fresh(lambda f: [open(os.path.join(f, x), "w").close() for x in names])
            headless(folder, "dump\n")
            return not any(os.path.exists(os.path.join(folder, x)) for x in names)

        def folder_is_file():
            path = os.path.join(root, "a-file")
            open(path, "w").close()
            status, err = headless(path)
            return status == 2 and err.count("\n") == 1

        def hostile_store_path():
            path = os.path.join(root, "a-file2")
            open(path, "w").close()
            status, err = headless(path + "/\x1b[2J\n")
            return status == 2 and "\\x1B[2J\\x0A" in err and err.count("\n") == 1

        def as_nobody(folder, script=hub_round):
            os.chmod(root, 0o755)  # the other uid must reach the folder
            r = subprocess.run(["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                exe, "--headless", "--store", folder], input=script.encode(),
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=20)
            return r.returncode, r.stderr.decode(errors="replace")

        def names(folder):
            # The lock file is the lock's own, made by the first save that could.
            return sorted(n for n in os.listdir(folder) if n != "ZOR.lock")

        def ini_unreadable():
            if os.geteuid() != 0:
                return True  # needs another uid; root runs it
            folder = fresh()
            path = os.path.join(folder, "ZOR.ini")
            with open(path, "w") as f:
                f.write("[1]\nopti2=600\n")
            os.chmod(path, 0)
            os.chmod(folder, 0o777)
            status, err = as_nobody(folder)
            with open(path) as f:
                kept = f.read() == "[1]\nopti2=600\n"
            return status == 0 and kept and "cannot be opened" in err and \
                names(folder) == ["ZOR.ini"]

        def folder_read_only():
            if os.geteuid() != 0:
                return True
            folder = fresh()
            headless(folder, "key Return\n")
            os.chmod(os.path.join(folder, "ZOR.ini"), 0o644)
            os.chmod(folder, 0o555)
            with open(os.path.join(folder, "ZOR.ini"), "rb") as f:
                before = f.read()
            status, err = as_nobody(folder)
            with open(os.path.join(folder, "ZOR.ini"), "rb") as f:
                after = f.read()
            return status == 0 and before == after and err.count("could not save") == 1 and \
                names(folder) == ["ZOR.ini"]

        def bak_is_link_outside():
            outside = os.path.join(root, "outside.txt")
            with open(outside, "w") as f:
                f.write("keep me\n")
            folder = fresh(lambda f: os.symlink(outside, os.path.join(f, "ZOR.ini.bak")))
            headless(folder, "key Return\n")
            status, _ = headless(folder)
            with open(outside) as f:
                return status == 0 and settings_ok(folder) and f.read() == "keep me\n"

        def live_temporary():
            live = subprocess.Popen(["sleep", "30"])
            try:
                name = f"ZOR.ini.tmp-{live.pid}"
                folder = fresh(lambda f: open(os.path.join(f, name), "w").close())
                status, _ = headless(folder)
                return status == 0 and settings_ok(folder) and name in names(folder)
            finally:
                live.kill()
                live.wait()

        def temporary_is_folder():
            dead = subprocess.Popen(["true"])
            dead.wait()
            name = f"ZOR.ini.tmp-{dead.pid}"
            folder = fresh(lambda f: os.makedirs(os.path.join(f, name, "x")))
            status, _ = headless(folder)
            return status == 0 and settings_ok(folder) and \
                os.path.isdir(os.path.join(folder, name, "x"))

        def ini_with_nul():
            def plant(f):
                with open(os.path.join(f, "ZOR.ini"), "wb") as out:
                    out.write(b"[1]\nopti2=6\x0000\n\x00\x00")
            folder = fresh(plant)
            status, _ = headless(folder)
            return status == 0 and settings_ok(folder)

        def ini_crlf_bom():
            def plant(f):
                with open(os.path.join(f, "ZOR.ini"), "wb") as out:
                    out.write(b"\xef\xbb\xbf[1]\r\nopti2=600\r\nHI0=77\r\nHIc0=x\r\n")
            folder = fresh(plant)
            status, _ = headless(folder)
            with open(os.path.join(folder, "ZOR.ini"), "rb") as f:
                text = f.read()
            return status == 0 and b"opti2=600\n" in text and b"HI0=77\n" in text

        def settings_text(date_length):
            return "[1]\nHI0=5\nHIc0=" + "8" * date_length + "\n"

        def ini_at_the_limit():
            limit = 960 << 10
            text = settings_text(0)
            text = settings_text(limit - len(text) - 150)  # room for the other fourteen keys

            def plant(f):
                with open(os.path.join(f, "ZOR.ini"), "w") as out:
                    out.write(text)
            folder = fresh(plant)
            status, err = headless(folder)
            with open(os.path.join(folder, "ZOR.ini")) as f:
                kept = "HIc0=" + "8" * 1000 in f.read()
            return status == 0 and kept and err == "" and "ZOR.ini.corrupt-1" not in names(folder)

        def ini_past_the_limit():
            def plant(f):
                with open(os.path.join(f, "ZOR.ini"), "w") as out:
                    out.write(settings_text((960 << 10) + 10))
            folder = fresh(plant)
            status, err = headless(folder)
            return status == 0 and settings_ok(folder) and err.count("\n") == 1 and \
                "ZOR.ini.corrupt-1" in names(folder)

        def corrupt_taken():
            def plant(f):
                with open(os.path.join(f, "ZOR.ini"), "w") as out:
                    out.write("garbage")
                with open(os.path.join(f, "ZOR.ini.corrupt-1"), "w") as out:
                    out.write("older garbage")
            folder = fresh(plant)
            status, _ = headless(folder)
            with open(os.path.join(folder, "ZOR.ini.corrupt-1")) as f:
                older = f.read() == "older garbage"
            with open(os.path.join(folder, "ZOR.ini.corrupt-2")) as f:
                newer = f.read() == "garbage"
            return status == 0 and settings_ok(folder) and older and newer

        def store_is_link():
            target = fresh()
            link = os.path.join(root, "store-link")
            os.symlink(target, link)
            status, _ = headless(link)
            return status == 0 and settings_ok(target) and os.path.islink(link)

        def store_is_dangling_link():
            link = os.path.join(root, "dangling-store")
            os.symlink(os.path.join(root, "nowhere"), link)
            status, err = headless(link)
            return status == 2 and err.count("\n") == 1 and not os.path.exists(link)

        def tmpdir_unusable():
            plain = os.path.join(root, "tmpdir-file")
            open(plain, "w").close()
            results = []
            for tmpdir in (plain, os.path.join(root, "no-such-tmpdir"), "/tmp/\x1b[31mred"):
                r = subprocess.run([exe, "--headless"], input=b"", capture_output=True,
                                   env={**os.environ, "TMPDIR": tmpdir}, timeout=20)
                err = r.stderr.decode(errors="replace")
                results.append(r.returncode == 2 and err.count("\n") == 1 and "\x1b" not in err)
            return all(results)

        for name, check in [("store folder missing", missing_folder),
                            ("ZOR.ini is a folder", ini_is_folder),
                            ("ZOR.ini.bak is a folder", bak_is_folder),
                            ("ZOR.ini is a link", ini_is_link),
                            ("ZOR.ini is a pipe", ini_is_fifo),
                            ("ZOR.ini is empty", ini_empty),
                            ("ZOR.ini of 2 MiB", ini_huge),
                            ("ZOR.ini damaged, .bak sound", damaged_with_backup),
                            ("temporaries of a dead run", leftovers),
                            ("store folder is a file", folder_is_file),
                            ("store path with control bytes", hostile_store_path),
                            ("ZOR.ini unreadable", ini_unreadable),
                            ("store folder read-only", folder_read_only),
                            ("ZOR.ini.bak a link out of the folder", bak_is_link_outside),
                            ("temporary of a live run", live_temporary),
                            ("temporary that is a folder", temporary_is_folder),
                            ("ZOR.ini with NUL bytes", ini_with_nul),
                            ("ZOR.ini with a BOM and CRLF", ini_crlf_bom),
                            ("ZOR.ini at the 960 KiB limit", ini_at_the_limit),
                            ("ZOR.ini past the 960 KiB limit", ini_past_the_limit),
                            ("ZOR.ini.corrupt-1 taken", corrupt_taken),
                            ("store folder a link", store_is_link),
                            ("store folder a dangling link", store_is_dangling_link),
                            ("TMPDIR a file, missing, hostile", tmpdir_unusable)]:
            case(name, check)

        def window(env, cwd):
            full = {k: v for k, v in os.environ.items() if k not in ("HOME", "XDG_CONFIG_HOME")}
            full.update({"SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy"})
            full.update(env)
            r = subprocess.run([exe, "--quit-after-frames", "2"], env=full, cwd=cwd,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=30)
            return r.returncode, r.stderr.decode(errors="replace")

        def no_home(env):
            def check():
                cwd = fresh()
                status, err = window(env, cwd)
                return status == 0 and err.count("no settings folder") == 1 and \
                    os.listdir(cwd) == []
            return check

        def xdg_is_file():
            path = os.path.join(root, "xdg-file")
            open(path, "w").close()
            cwd = fresh()
            status, _ = window({"XDG_CONFIG_HOME": path, "HOME": "rel"}, cwd)
            return status == 0 and os.listdir(cwd) == []

        for name, check in [("HOME relative", no_home({"HOME": "relative"})),
                            ("HOME '.'", no_home({"HOME": "."})),
                            ("HOME relative, XDG_CONFIG_HOME relative",
                             no_home({"HOME": "h", "XDG_CONFIG_HOME": "cfg"})),
                            ("XDG_CONFIG_HOME a file", xdg_is_file)]:
            case(name, check)
    print(f"folder and environment faults: {len(results)} cases, {sum(results)} as expected")
    return all(results)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("exe")
    parser.add_argument("--kills", type=int, default=500)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--full-disk", action="store_true")
    parser.add_argument("--folders", action="store_true")
    args = parser.parse_args()
    args.exe = os.path.abspath(args.exe)
    ok = kill_loop(args.exe, args.kills, args.seed) if args.kills else True
    if args.folders:
        ok = folder_faults(args.exe) and ok
    if args.full_disk:
        ok = full_disk(args.exe) and ok
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
