#!/usr/bin/python3
"""Drives the program as a child with Orca would and prints what Orca said at each step, from
its debug log; fails naming each expected line Orca did not speak. Run by scripts/manual/orca-check.sh inside a private D-Bus session on a private X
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


def find_apps():
    """The program and its browser helper: both go by the program's name."""
    for _ in range(150):
        apps = [app for app in pyatspi.Registry.getDesktop(0)
                if app is not None and app.name == "piyomaru"]
        if apps:
            return apps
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
        for top in [within] if within else find_apps():
            found = walk(top)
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


def focus_moves():
    return re.findall(r"Changing locusOfFocus from .* to \[[^|]*\| (.*?)\]", log_text())


def focused():
    """The control Orca follows, as its log last named it."""
    moves = focus_moves()
    return moves[-1] if moves else None


def spoken():
    # Each line ends in the voice it is spoken in, "{...}" or "[{...}]".
    return re.findall(r"SPEECH OUTPUT: '(.*?)' ?(?:\{|\[|$)", log_text(), re.M)


def quiet(seconds=0.6):
    """Waits until Orca has said nothing new for `seconds`."""
    count = -1
    while count != len(spoken()):
        count = len(spoken())
        settle(seconds)


failures = []


def expect(ok, what):
    if not ok:
        failures.append(what)


spoken_so_far = 0
steps = {}


def press(key):
    """Presses `key` and waits for Orca to follow the focus, if it moves, and to go quiet.
    Returns where the focus went, or None, and what Orca said meanwhile."""
    before = len(spoken())
    moves = len(focus_moves())
    xdotool("key", key)
    for _ in range(40):
        settle(0.05)
        if len(focus_moves()) > moves:
            break
    quiet()
    now = focus_moves()
    return (now[-1] if len(now) > moves else None), spoken()[before:]


def tab_to(name, key="Tab"):
    """Presses Tab until the focus is on `name`, as a child who cannot see the screen would,
    each time waiting for Orca to follow. Every Tab must have Orca say where the focus went.
    What the last Tab made Orca say is left for the next step to print."""
    global spoken_so_far
    for _ in range(150):
        if focused() == name:
            settle(0.3)
            return
        spoken_so_far = len(spoken())
        moved, said_now = press(key)
        if moved and moved.strip() and not any(moved in line for line in said_now):
            expect(False, f"{key} to {moved!r} spoke only {said_now!r}")
    sys.exit(f"{key} never reached {name!r}")


def text_of(name, within=None):
    text = find(name, "text", within).queryText()
    return text.getText(0, text.characterCount)


def heard(step=None, until=None, wait=15):
    """Prints the lines Orca spoke since the last step, once it has gone quiet; without a step,
    passes over what it has said so far. With `until`, waits for a line holding it first: Orca
    may speak seconds after the event."""
    global spoken_so_far
    if step is None:
        settle(0.3)
        spoken_so_far = len(spoken())
        return []
    lines = spoken()
    for _ in range(wait * 5 if until else 25):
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


def expect_said(step, *words, until=None, wait=15):
    """Prints what the step made Orca say, and fails the check for each of `words` not in it."""
    heard(step, until=until or words[0], wait=wait)
    for w in words:
        expect(said(step, w), f"{w!r} at {step!r}")


def expect_silent_about(step, *words):
    for w in words:
        expect(not said(step, w), f"{w!r} spoken at {step!r}")


def read_digit(step, digit):
    """Whether Orca said `digit` on its own, as it reads a cell's text, at `step`."""
    return any(re.fullmatch(rf"{digit}( selected\.?)?", line.strip()) for line in steps[step])


def first_tab(step, key="Tab"):
    """One Tab on a screen just opened: Orca must say where the focus went, its name first."""
    global spoken_so_far
    spoken_so_far = len(spoken())
    moved, _ = press(key)
    heard(step)
    expect(moved is not None and said(step, moved), f"the name of {moved!r} at {step!r}")
    return moved


def read_title(step, title):
    """Orca's read-title key (Insert+KP_Enter on the desktop layout)."""
    heard()
    xdotool("key", "Insert+KP_Enter")
    expect_said(step, title)


def operand(problem, which):
    return int(text_of(f"{problem}もんめ {which} じゅうのくらい")
               + text_of(f"{problem}もんめ {which} いちのくらい"))


def answer_cells(problem, row, number, places):
    """Types `number` right-aligned into the cells of `row` (こたえ, 1だんめ…) named by `places`,
    most significant first, reaching each with Tab."""
    for place, digit in zip(places, str(number).rjust(len(places))):
        if digit != " ":
            tab_to(f"{problem}もんめ {row} {place}のくらい")
            xdotool("type", digit)
            heard()


NEW_PROBLEMS = "あたらしい もんだいを だしました"
CLEARED = "もんだいと こたえと まるばつを けしました"

find_apps()
settle(2)
expect_said("the program opens", "たしざん ひっさん")

# Addition: the first Tab of a new screen; then the parent sets six problems, the child
# answers five right and one wrong.
first_tab("the first Tab on たしざん")
click("2けた たす 2けた", "push button")
expect_said("parent presses 2けた たす 2けた", NEW_PROBLEMS)
tab_to("1もんめ うえのかず じゅうのくらい")
first_digit = text_of("1もんめ うえのかず じゅうのくらい")
heard("Tab into a cell holding a digit")
expect(read_digit("Tab into a cell holding a digit", first_digit), "a cell's digit on Tab")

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
expect_said("child presses さいてんする with Space (problem 3 is wrong)",
            "6もんちゅう 5もん せいかい。3もんめ まちがい")
tab_to("3もんめ うえのかず じゅうのくらい")
heard()
xdotool("key", "KP_Up")
expect_said("flat review of problem 3's line (KP_8)", "3もんめ まちがい")
tab_to("こたえあわせ")
heard("Tab to こたえあわせ")
xdotool("key", "space")
xdotool("key", "Return")
step = "Space and Enter on こたえあわせ (must reveal nothing)"
heard(step)
expect_silent_about(step, "ただしいこたえ")
find("こたえあわせ", "push button").queryAction().doAction(0)
step = "press action of こたえあわせ, as a switch or braille user gives it"
expect_said(step, "1もんめ ただしいこたえ")
shown = find("1もんめ ただしいこたえ", "label", starts=True)
expect(showing(shown), "the answers shown on the press action")
settle(6)
heard("six seconds later")
expect(not showing(shown), "the answers hidden again after a few seconds")

# Subtraction, reached with Enter: the first Tab, the parent's problems, some cells tabbed
# through and answered, then リセット, the timer through じかん, and the window's title.
tab_to("ひきざんに いく")
heard()
xdotool("key", "Return")
expect_said("Enter on ひきざんに いく", "ひきざん ひっさん")
first_tab("the first Tab on ひきざん")
click("3けた ひく 2けた", "push button")
expect_said("parent presses 3けた ひく 2けた", NEW_PROBLEMS)
tab_to("1もんめ うえのかず ひゃくのくらい")
heard()
for name in ["1もんめ うえのかず じゅうのくらい", "1もんめ うえのかず いちのくらい",
             "1もんめ したのかず じゅうのくらい", "1もんめ したのかず いちのくらい",
             "1もんめ こたえ ひゃくのくらい"]:
    tab_to(name)
heard("Tab through problem 1's digits")
xdotool("type", "9")
heard()
tab_to("リセット")
heard()
xdotool("key", "space")
step = "child presses リセット with Space"
expect_said(step, CLEARED)
expect_silent_about(step, "unselected")
expect(text_of("1もんめ うえのかず ひゃくのくらい") == "", "the cells emptied by リセット")
tab_to("じかん")
heard()
xdotool("key", "Return")
expect_said("Enter on じかん", "いまは ", "べんきょうを はじめたのは ", "べんきょうした じかんは ")
settle(5)
step = "five seconds with the timer shown"
heard(step)
expect(not steps[step], "nothing more while the timer ticks")
expect(focused() == "じかん", "the focus still on じかん, not in the timer")
read_title("read-title key on ひきざん", "ひきざん ひっさん")

# Multiplication: the first Tab, the parent's problems, problem 1 answered right with its
# partial products, problem 2 left empty.
tab_to("かけざんに いく")
heard()
xdotool("key", "Return")
expect_said("Enter on かけざんに いく", "かけざん ひっさん")
first_tab("the first Tab on かけざん")
click("2けた かける 2けた", "push button")
expect_said("parent presses 2けた かける 2けた", NEW_PROBLEMS)
upper, lower = operand(1, "うえのかず"), operand(1, "したのかず")
answer_cells(1, "1だんめ", upper * (lower % 10), ["ひゃく", "じゅう", "いち"])
answer_cells(1, "2だんめ", upper * (lower // 10), ["せん", "ひゃく", "じゅう"])
answer_cells(1, "こたえ", upper * lower, ["せん", "ひゃく", "じゅう", "いち"])
tab_to("さいてんする")
heard()
xdotool("key", "space")
expect_said(f"child grades {upper} × {lower} with its partial products",
            "6こちゅう 3こ せいかい。2もんめ 1だんめ まちがい")

# Times table: the child answers every row right but row 7.
tab_to("くく")
heard()
xdotool("key", "Return")
expect_said("Enter on くく", "くく")
click("しゅつだい", "push button")
expect_said("parent presses しゅつだい", "1のだんの もんだいを だしました")
for row in range(1, 10):
    a = int(text_of(f"{row}ぎょうめ かけられるかず"))
    b = int(text_of(f"{row}ぎょうめ かけるかず"))
    tab_to(f"{row}ぎょうめ こたえ")
    xdotool("type", "--delay", "150", str(a * b + (row == 7)))
    heard(f"Tab to row 1's answer, type {a * b}" if row == 1 else None)
tab_to("さいてんする")
heard()
xdotool("key", "space")
expect_said("child presses さいてんする with Space (row 7 is wrong)",
            "9もんちゅう 8もん せいかい。7ぎょうめ まちがい")

# The homepage, by ear: Orca reads the page, the toolbar is reached by Tab and says what came
# of each press.
tab_to("ホームページへ")
heard()
xdotool("key", "Return")
expect_said("Enter on ホームページへ: the homepage", "さんすうドリルのホームページ", wait=40)
tab_to("もどる")
heard("Tab to もどる")
# Orca reads the page's lines with flat review once the focus is in the page.
xdotool("key", "shift+Tab")
expect_said("Shift+Tab into the page", "さんすうドリルのホームページ")
for key in ["KP_Up"] + ["KP_Page_Up"] * 3:
    xdotool("key", key)
    settle(0.8)
expect_said("flat review of the page's lines (KP_8, then KP_9 three times)", "さんすうドリル",
            "ひっさんの", "たしざん・ひきざん・かけざん")
tab_to("もどる")
heard()
xdotool("key", "space")
expect_said("Space on もどる", "さいしょの ページです")
tab_to("ホーム")
heard()
xdotool("key", "space")
expect_said("Space on ホーム", "さんすうドリルのホームページ")
read_title("read-title key in the browser", "さんすうドリルのホームページ")

print("== not heard: " + "; ".join(failures) if failures else "== everything was heard")
sys.exit(1 if failures else 0)
