#!/usr/bin/python3
# Reads a running Spieldex the way a screen reader does, over AT-SPI (pyatspi), prints what
# it finds as an indented tree and checks it. Run under the session bus and accessibility
# bus that tests/e2e/atspi.sh starts.
#
#   atspi_tree.py tree PID GAME_TABLE   waits until the program PID is known to the registry,
#       prints its tree and checks it: the group "names" (the window and the captions of its
#       picture buttons, which the widgets' names give), and with SPIELDEX_ATSPI_GROUP=interfaces
#       the group "interfaces" as well (roles, the press action, the page read as text in
#       reading order, hidden buttons left out, the new game announced over the bus, which
#       the program's own accessibility interfaces give). GAME_TABLE is the CD's spdex_d.cds, the truth for the page's texts.
#   atspi_tree.py absent PID            true when the registry knows no program PID.
#
# Prints "ok: ..." and "FAIL: ..." lines, ends with 1 when a check failed. SPIELDEX_WAIT_LIMIT
# (120 seconds) only ends a wait for what never comes.
import os
import re
import sqlite3
import sys

import pyatspi

WAIT_LIMIT = float(os.environ.get("SPIELDEX_WAIT_LIMIT", "120"))
TITLE = os.environ.get("SPIELDEX_TITLE", "Spieldex 2.0")
SHOWN_BUTTONS = ["Voriges Spiel", "Nächstes Spiel", "Tabelle", "Suchen", "Tipps", "Info", "Beenden", "Minimieren"]
HIDDEN_BUTTONS = ["Hauptansicht", "Import/Export"]

failures = {}
# The groups checked: "names" alone, or with "interfaces" all of them.
GROUPS = {"names"}


def check(group, holds, what):
    if group not in GROUPS:
        return
    print(("ok" if holds else "FAIL") + f": [{group}] {what}", flush=True)
    if not holds:
        failures[group] = failures.get(group, 0) + 1


def on_events(kinds, heard, act=None):
    """Runs act() (if given), then hands each event of the kinds to heard(event) until it says
    enough or the wait limit ends; act's own truth ends it at once."""
    from gi.repository import GLib
    loop = GLib.MainLoop()

    def listener(event):
        if heard(event):
            loop.quit()

    def start():
        if act is not None and act():
            loop.quit()
        return False

    for kind in kinds:
        pyatspi.Registry.registerEventListener(listener, kind)
    GLib.idle_add(start)  # once listening, so that nothing between is missed
    GLib.timeout_add(int(WAIT_LIMIT * 1000), loop.quit)  # ends only a wait for what never comes
    loop.run()
    for kind in kinds:
        pyatspi.Registry.deregisterEventListener(listener, kind)


# What the bus says when programs, windows and texts come and change.
CHANGES = ["object:children-changed", "window:create", "object:property-change:accessible-name",
           "object:text-changed:insert"]


def once(probe):
    """What probe() gives once it gives something, asked now and after each change the bus
    announces; None when the wait limit ends first."""
    found = [None]

    def look(_event=None):
        found[0] = probe()
        return bool(found[0])

    on_events(CHANGES, look, look)
    return found[0]


def announcements_while(act):
    """Runs act() and gathers what the bus announces of changed names and texts, until the
    page's new text has been announced or the wait limit ends."""
    heard = []

    def listener(event):
        text = event.any_data if isinstance(event.any_data, str) else readable(event.source)
        heard.append(text)
        return bool(text and re.search(r"^Grafik: ", text, re.M))

    on_events(["object:property-change:accessible-name", "object:text-changed:insert"], listener,
              lambda: act() and False)
    return heard


def application_of(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that left meanwhile
            continue
    return None


def children(node):
    found = []
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            found.append(child)
    return found


def walk(node):
    yield node
    for child in children(node):
        yield from walk(child)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def action_names(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, text.characterCount)


def describe(node):
    parts = [node.getRoleName(), repr(node.name)]
    if not showing(node):
        parts.append("(hidden)")
    actions = action_names(node)
    if actions:
        parts.append("actions=" + ",".join(actions))
    return " ".join(parts)


def print_tree(node, depth=0):
    print("  " * depth + describe(node))
    text = text_of(node) or (node.description if node.description != node.name else None)
    if text:
        for line in text.split("\n"):
            print("  " * depth + "  | " + line)
    for child in children(node):
        print_tree(child, depth + 1)


def readable(node):
    """What a screen reader reads of an object: its text, else its description or name."""
    for text in (text_of(node), node.description, node.name):
        if text:
            return text
    return None


def page_node(frame):
    """The object that reads the drawn page: the one whose text holds its ratings."""
    for node in walk(frame):
        text = readable(node)
        if text and re.search(r"^Grafik: ", text, re.M):
            return node
    return None


def game_row(table, title):
    connection = sqlite3.connect(f"file:{table}?mode=ro", uri=True)
    connection.row_factory = sqlite3.Row
    row = connection.execute("SELECT * FROM records WHERE TITEL = ?", (title,)).fetchone()
    connection.close()
    return row


def check_page(table, text, what):
    """The page's text against the game table: its title first, its Grafik rating as a line."""
    lines = [line for line in text.split("\n") if line.strip()]
    row = game_row(table, lines[0]) if lines else None
    check("interfaces", row is not None, f"{what}: the page's text begins with a game's title ({lines[:1]})")
    if row is None:
        return
    if row["GRAFIK"] is not None:
        expected = f"Grafik: {row['GRAFIK']} von 100"
        check("interfaces", expected in lines, f"{what}: its ratings are read as '{expected}'")
    shot = [line for line in lines if "bildschirmfoto" in line.lower()]
    check("interfaces", bool(shot), f"{what}: it says what the screenshot shows ({shot[:1]})")
    order = [i for i, line in enumerate(lines) if line.startswith("Grafik: ")]
    check("interfaces", bool(order) and order[0] > 0, f"{what}: the title comes before the ratings")


def tree(pid, table):
    app = once(lambda: application_of(pid))
    check("names", app is not None, f"the program (process {pid}) is known to the accessibility registry")
    if app is None:
        return
    frame = once(lambda: next((c for c in children(app) if c.name == TITLE), None))
    print(f"--- the accessibility tree of process {pid} ---")
    print_tree(app)
    print("--- end of the tree ---", flush=True)
    check("names", app.name == "Spieldex", f"the application is named 'Spieldex' ({app.name!r})")
    check("names", frame is not None, f"its window '{TITLE}' is there")
    if frame is None:
        return
    nodes = list(walk(frame))
    by_name = {}
    for node in nodes:
        by_name.setdefault(node.name, []).append(node)
    for name in SHOWN_BUTTONS:
        shown = [node for node in by_name.get(name, []) if showing(node)]
        check("names", bool(shown), f"'{name}' is there and showing")
    for name in HIDDEN_BUTTONS:
        check("names", not any(showing(node) for node in by_name.get(name, [])), f"'{name}' is not showing")

    # What the program's accessibility interfaces add to the names.
    check("interfaces", frame.getRoleName() == "frame", f"the window is a frame ({frame.getRoleName()})")
    for name in SHOWN_BUTTONS:
        node = next((n for n in by_name.get(name, []) if showing(n)), None)
        if node is None:
            continue
        check("interfaces", node.getRoleName() == "push button", f"'{name}' is a push button ({node.getRoleName()})")
        check("interfaces", any(a.lower() == "press" for a in action_names(node)),
              f"'{name}' can be pressed ({action_names(node)})")
    for name in HIDDEN_BUTTONS:
        check("interfaces", name not in by_name, f"the hidden '{name}' is left out")
    page = page_node(frame)
    check("interfaces", page is not None, "the page is read as text, its ratings as 'Grafik: NN von 100'")
    if page is None:
        return
    before = readable(page)
    check_page(table, before, "first page")
    following = next((n for n in by_name.get("Nächstes Spiel", []) if showing(n)), None)
    names = action_names(following) if following is not None else []
    if "press" not in [a.lower() for a in names]:
        return
    heard = announcements_while(lambda: following.queryAction().doAction([a.lower() for a in names].index("press")))
    check("interfaces", any(re.search(r"^Grafik: ", text or "", re.M) and text != before for text in heard),
          f"the new game is announced: the page's name or text changes over the bus ({len(heard)} event(s))")
    # The page object may be made anew for the new game: looked up again each time.
    after = once(lambda: (lambda p: readable(p) if p is not None and readable(p) != before else None)(page_node(frame)))
    check("interfaces", after is not None, "pressing 'Nächstes Spiel' through its action changes the page's text")
    if after:
        check_page(table, after, "next page")
        print("--- the next page's text ---")
        print(after)
        print("--- end of the text ---", flush=True)


def main():
    mode = sys.argv[1]
    pid = int(sys.argv[2])
    if mode == "absent":
        app = application_of(pid)
        print(("ok" if app is None else "FAIL") + f": the registry knows {'no' if app is None else 'the'} process {pid}")
        return 0 if app is None else 1
    if os.environ.get("SPIELDEX_ATSPI_GROUP") == "interfaces":
        GROUPS.add("interfaces")
    tree(pid, sys.argv[3])
    for group in sorted(failures):
        print(f"{failures[group]} check(s) of the group '{group}' failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
