#!/usr/bin/python3
"""Drives the program as a child with Orca would and prints what Orca said at each step, from
its debug log. Run by scripts/manual/orca-check.sh inside a private D-Bus session on a private X
display; arguments: the program and a scratch folder."""
import atexit
import os
import re
import subprocess
import sys
import time

PROGRAM, WORK = sys.argv[1], sys.argv[2]
LOG = os.path.join(WORK, "orca.log")
children = []


@atexit.register
def stop_children():
    for process in reversed(children):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()


def start(*command, **kwargs):
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               **kwargs)
    children.append(process)
    return process


def settle(seconds=1.2):
    time.sleep(seconds)


start("/usr/libexec/at-spi-bus-launcher", "--launch-immediately")
settle()
start("openbox")
# Speech goes nowhere audible under Xvfb; Orca logs every utterance before it is sent, and
# speech-dispatcher with espeak-ng must still be there, or Orca speaks nothing at all.
os.makedirs(os.path.expanduser("~/.config/speech-dispatcher"), exist_ok=True)
with open(os.path.expanduser("~/.config/speech-dispatcher/speechd.conf"), "w") as conf:
    conf.write('AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
               'DefaultModule espeak-ng\nDefaultLanguage "ja"\nAudioOutputMethod "libao"\n')
# Started here, in the foreground, rather than spawned by Orca: it then ends with this check.
start("speech-dispatcher", "--run-single", "--timeout", "0")
settle()
# Orca writes its debug log in blocks of 8 KB, and a line may wait there for seconds; its
# customisations file, loaded at start, makes the log go out line by line.
orca_data = os.path.expanduser("~/.local/share/orca")
os.makedirs(orca_data, exist_ok=True)
with open(os.path.join(orca_data, "orca-customizations.py"), "w") as customizations:
    customizations.write("from orca import debug\n"
                         "if debug.debugFile:\n"
                         "    debug.debugFile.reconfigure(line_buffering=True)\n")
start("orca", "--debug-file", LOG)
settle(4)

import pyatspi  # noqa: E402  (the bus must be up first)

env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
start(PROGRAM, env=env)


def find_app():
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "piyomaru":
                return app
        time.sleep(0.2)
    sys.exit("piyomaru never showed up on the accessibility bus")


def find(name, role=None, within=None, starts=False):
    def matches(node):
        named = node.name.startswith(name) if starts else node.name == name
        return named and (role is None or node.getRoleName() == role)

    def walk(node):
        try:
            if matches(node):
                return node
            for child in node:
                found = child is not None and walk(child)
                if found:
                    return found
        except Exception:
            return None
        return None

    for _ in range(50):
        found = walk(within or find_app())
        if found:
            return found
        time.sleep(0.2)
    sys.exit(f"no control named {name!r}")


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def click(name, role=None):
    extents = find(name, role).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", str(extents.x + extents.width // 2), str(extents.y + extents.height // 2),
            "click", "1")
    settle()


def log_text():
    with open(LOG, encoding="utf-8", errors="replace") as log:
        return log.read()


def focused():
    """The control Orca follows, as its log last named it."""
    moves = re.findall(r"Changing locusOfFocus from .* to \[[^|]*\| (.*?)\]", log_text())
    return moves[-1] if moves else None


def quiet(seconds=0.6):
    """Waits until Orca has said nothing new for `seconds`."""
    count = -1
    while count != len(spoken()):
        count = len(spoken())
        settle(seconds)


def tab_to(name, key="Tab"):
    """Presses Tab until the focus is on `name`, as a child who cannot see the screen would,
    each time waiting for Orca to follow. What the last Tab made Orca say is left for the next
    step to print."""
    global spoken_so_far
    for _ in range(150):
        now = focused()
        if now == name:
            settle(0.5)
            return
        spoken_so_far = len(spoken())
        moves = log_text().count("Changing locusOfFocus")
        xdotool("key", key)
        for _ in range(40):
            settle(0.05)
            if log_text().count("Changing locusOfFocus") > moves:
                quiet()
                break
    sys.exit(f"Tab never reached {name!r}")


def text_of(name):
    text = find(name, "text").queryText()
    return text.getText(0, text.characterCount)


spoken_so_far = 0
steps = {}


def spoken():
    # Each line ends in the voice it is spoken in, "{...}" or "[{...}]".
    return re.findall(r"SPEECH OUTPUT: '(.*?)' ?(?:\{|\[|$)", log_text(), re.M)


def heard(step=None, until=None):
    """Prints the lines Orca spoke since the last step, once it has gone quiet; without a step,
    passes over what it has said so far. With `until`, waits for a line holding it first: Orca
    may speak seconds after the event."""
    global spoken_so_far
    if step is None:
        settle(0.3)
        spoken_so_far = len(spoken())
        return []
    lines = spoken()
    for _ in range(75 if until else 25):
        settle(0.2)
        lines = spoken()
        new = lines[spoken_so_far:]
        if until is None and new or until is not None and any(until in line for line in new):
            break
    quiet(2.0)
    lines = spoken()
    new = [line for line in lines[spoken_so_far:] if line.strip()]
    spoken_so_far = len(lines)
    steps[step] = new
    print(f"== {step}", flush=True)
    for line in new:
        print(f"   {line}", flush=True)
    return new


def said(step, words):
    return any(words in line for line in steps.get(step, []))


def read_digit(step, digit):
    """Whether Orca said `digit` on its own, as it reads a cell's text, at `step`."""
    return any(re.fullmatch(rf"{digit}( selected\.?)?", line.strip()) for line in steps[step])


failures = []


def expect(ok, what):
    if not ok:
        failures.append(what)


app = find_app()
settle(2)
heard("the program opens")

# Addition: the parent sets six problems, the child answers five right and one wrong.
click("2けた たす 2けた", "push button")
heard("parent presses 2けた たす 2けた")
tab_to("1もんめ うえのかず じゅうのくらい")
first_digit = text_of("1もんめ うえのかず じゅうのくらい")
heard("Tab into a cell holding a digit")
expect(read_digit("Tab into a cell holding a digit", first_digit), "a cell's digit on Tab")


def operand(problem, which):
    return int(text_of(f"{problem}もんめ {which} じゅうのくらい")
               + text_of(f"{problem}もんめ {which} いちのくらい"))


for problem in range(1, 7):
    answer = operand(problem, "うえのかず") + operand(problem, "したのかず") + (problem == 3)
    for place, digit in zip(["ひゃく", "じゅう", "いち"], str(answer).rjust(3)):
        if digit != " ":
            tab_to(f"{problem}もんめ こたえ {place}のくらい")
            xdotool("type", digit)
            heard(f"Tab to problem 1's {place}のくらい, type {digit}" if problem == 1 else None)
tab_to("さいてんする")
heard()
xdotool("key", "space")
step = "child presses さいてんする with Space (problem 3 is wrong)"
heard(step, until="せいかい")
expect(said(step, "6もんちゅう 5もん せいかい。3もんめ まちがい"), "the addition grading summary")
tab_to("3もんめ うえのかず じゅうのくらい")
heard()
xdotool("key", "KP_Up")
heard("flat review of problem 3's line (KP_8)")
expect(said("flat review of problem 3's line (KP_8)", "3もんめ まちがい"),
       "problem 3's mark by name")
tab_to("こたえあわせ")
heard("Tab to こたえあわせ")
xdotool("key", "space")
xdotool("key", "Return")
step = "Space and Enter on こたえあわせ (must reveal nothing)"
heard(step)
expect(not said(step, "ただしいこたえ"), "keys reveal nothing")
find("こたえあわせ", "push button").queryAction().doAction(0)
step = "press action of こたえあわせ, as a switch or braille user gives it"
heard(step, until="ただしいこたえ")
shown = find("1もんめ ただしいこたえ", "label", starts=True)
expect(said(step, "1もんめ ただしいこたえ"), "the answers on the press action")
expect(showing(shown), "the answers shown on the press action")
settle(6)
heard("six seconds later")
expect(not showing(shown), "the answers hidden again after a few seconds")
find("こたえあわせ", "push button").queryAction().doAction(0)
heard("the press action again", until="ただしいこたえ")
xdotool("key", "Tab")
heard("Tab away from こたえあわせ at once")
expect(not showing(shown), "the answers hidden again as the focus leaves")

# Times table: to かけざん, then くく; the parent sets the problems, the child answers every row
# right but row 7.
click("かけざんに いく", "push button")
heard("to かけざん")
click("くく", "push button")
heard("to くく")
click("しゅつだい", "push button")
heard("parent presses しゅつだい")
for row in range(1, 10):
    a = int(text_of(f"{row}ぎょうめ かけられるかず"))
    b = int(text_of(f"{row}ぎょうめ かけるかず"))
    tab_to(f"{row}ぎょうめ こたえ")
    xdotool("type", "--delay", "150", str(a * b + (row == 7)))
    heard(f"Tab to row 1's answer, type {a * b}" if row == 1 else None)
tab_to("さいてんする")
heard()
xdotool("key", "space")
step = "child presses さいてんする with Space (row 7 is wrong)"
heard(step, until="せいかい")
expect(said(step, "9もんちゅう 8もん せいかい。7ぎょうめ まちがい"), "the times-table grading summary")
tab_to("7ぎょうめ こたえ")
heard()
xdotool("key", "KP_Up")
heard("flat review of row 7 (KP_8)")
expect(said("flat review of row 7 (KP_8)", "7ぎょうめ まちがい"), "row 7's mark by name")

print("== not heard: " + "; ".join(failures) if failures else "== everything was heard")
sys.exit(1 if failures else 0)
