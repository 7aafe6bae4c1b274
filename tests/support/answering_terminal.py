"""A pseudo-terminal whose master side a layer reads and that answers like a
terminal: it keeps a palette of sixteen colors and the default foreground
and background, takes the OSC 4, 10 and 11 sets and the OSC 104, 110 and 111
resets sent to it (or, like a terminal that ignores them, does not), and
answers color queries and the device attributes request in the order asked.
How it answers can be spoiled as a hostile or slow terminal would: late,
padded with junk, in pieces.

Every byte the program sends is recorded.
"""
import fcntl
import os
import re
import struct
import subprocess
import termios
import threading
import time

import layer_support as layer

ATTRIBUTES_REQUEST = b"\x1b[c"
ATTRIBUTES_ANSWER = b"\x1b[?62;22c"
# The terminal's own colors: ANSI n has red n, green 2n, blue 3n; the
# default foreground and background (places 16 and 17) are 200 and 10 gray.
OWN_COLORS = [(n, 2 * n, 3 * n) for n in range(16)] + [(200, 200, 200), (10, 10, 10)]
FOREGROUND, BACKGROUND = 16, 17

_OSC = re.compile(rb"\x1b\](\d+)((?:;[^\x07\x1b]*)?)(?:\x07|\x1b\\)")
_RGB = re.compile(rb"rgb:([0-9A-Fa-f]{1,4})/([0-9A-Fa-f]{1,4})/([0-9A-Fa-f]{1,4})$")


def _eight(digits):
    return round(int(digits, 16) * 255 / (16 ** len(digits) - 1))


def color_answer(place, rgb, numbered=True):
    """A terminal's answer to a query for a place, 16 bits per beam."""
    what = b"10" if place == FOREGROUND else b"11" if place == BACKGROUND else b"4;%d" % place if numbered else b"4"
    return b"\x1b]" + what + b";rgb:%04x/%04x/%04x\x1b\\" % tuple(v * 257 for v in rgb)


class Terminal:
    """answers_color: it answers color queries (answers_defaults: those for
    the default colors too); answers_attributes: the device attributes
    request; takes_sets: the sets change its palette;
    resets: which resets it honors ("104", "110", "111", "104;n"); own:
    its own colors (OWN_COLORS unless given). Given told ({n: (r, g, b)},
    "10" and "11" for the default colors), it holds those colors and
    answers only for them; numbered=False leaves the color's number out of
    its answers, as tmux 3.3 does.
    spoil(answer) may change each whole answer (the color answers and the
    attributes answer of one write, as one) before it is sent, and delay
    waits that many seconds before answering."""

    def __init__(self, answers_color=True, answers_attributes=True, rows=25, columns=80, takes_sets=True,
                 resets=("104", "110", "111", "104;n"), delay=0.0, spoil=None, pieces=1, answers_defaults=True,
                 own=OWN_COLORS, told=None, numbered=True):
        self.master, self.slave = os.openpty()
        self.resize(rows, columns)
        self.answers_color = answers_color
        self.answers_defaults = answers_defaults
        self.answers_attributes = answers_attributes
        self.takes_sets = takes_sets
        self.resets = resets
        self.delay = delay
        self.spoil = spoil
        self.pieces = pieces
        self.own = list(own)
        self.told = set(range(len(own)))
        if told is not None:
            places = {"10": FOREGROUND, "11": BACKGROUND}
            self.told = {places.get(key, key) for key in told}
            for key, rgb in told.items():
                self.own[places.get(key, key)] = rgb
        self.numbered = numbered
        self.palette = list(self.own)
        self.received = b""
        # When the attributes request was first seen (time.monotonic()),
        # for whoever clears it.
        self.asked_at = None
        self.marked = threading.Event()
        self.lock = threading.Lock()
        # Whole answers sent, and whether a chunk of the program's is being
        # handled (its answer perhaps still being sent).
        self.answered = 0
        self.handling = False
        self.open = True
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def resize(self, rows, columns):
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))

    def _command(self, number, rest, answers):
        """One OSC: a set, a reset or a query."""
        fields = rest[1:].split(b";") if rest else []
        if number == 4:
            for index, color in zip(fields[0::2], fields[1::2]):
                if not index.isdigit() or int(index) > 15:
                    continue
                self._place(int(index), color, answers)
        elif number in (10, 11) and fields:
            self._place(FOREGROUND if number == 10 else BACKGROUND, fields[0], answers)
        elif number == 104:
            if not fields and "104" in self.resets:
                self.palette[:16] = self.own[:16]
            elif fields and "104;n" in self.resets:
                for index in fields:
                    if index.isdigit() and int(index) < 16:
                        self.palette[int(index)] = self.own[int(index)]
        elif number in (110, 111) and str(number) in self.resets:
            place = FOREGROUND if number == 110 else BACKGROUND
            self.palette[place] = self.own[place]

    def _place(self, place, color, answers):
        if color == b"?":
            if self.answers_color and place in self.told and (place < 16 or self.answers_defaults):
                answers.append(color_answer(place, self.palette[place], self.numbered))
            return
        match = _RGB.match(color)
        if match and self.takes_sets:
            self.palette[place] = tuple(_eight(g) for g in match.groups())

    def read(self):
        scanned = 0
        while self.open:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            self.handling = True
            with self.lock:
                self.received += chunk
                answers = []
                # Commands and requests in the order they came; a command
                # cut by the end of the chunk waits for the next one.
                while True:
                    osc = _OSC.search(self.received, scanned)
                    request = self.received.find(ATTRIBUTES_REQUEST, scanned)
                    found = [i for i in (osc.start() if osc else -1, request) if i >= 0]
                    if not found:
                        break
                    if osc and osc.start() == min(found):
                        scanned = osc.end()
                        self._command(int(osc.group(1)), osc.group(2), answers)
                    else:
                        scanned = request + len(ATTRIBUTES_REQUEST)
                        if self.asked_at is None:
                            self.asked_at = time.monotonic()
                        if self.answers_attributes:
                            answers.append(ATTRIBUTES_ANSWER)
                if layer.TERMINAL_MARK in self.received:
                    self.received = self.received.replace(layer.TERMINAL_MARK, b"")
                    scanned = min(scanned, len(self.received))
                    self.marked.set()
            if answers:
                self._answer(b"".join(answers))
                self.answered += 1
            self.handling = False

    def _answer(self, answer):
        if self.spoil is not None:
            answer = self.spoil(answer)
        if self.delay:
            time.sleep(self.delay)
        size = max(1, -(-len(answer) // self.pieces))
        for at in range(0, len(answer), size):
            try:
                os.write(self.master, answer[at:at + size])
            except OSError:
                return
            if self.pieces > 1:
                time.sleep(0.01)

    def bytes(self):
        with self.lock:
            return self.received

    def wait_for(self, predicate, seconds=layer.WAIT):
        return layer.wait_until(lambda: predicate(self.bytes()), seconds)

    def settle(self):
        """Once the programs that write to the terminal have ended: every
        byte they sent has been read."""
        self.marked.clear()
        os.write(self.slave, layer.TERMINAL_MARK)
        return self.marked.wait(layer.WAIT)

    def type(self, data):
        os.write(self.master, data)

    def idle(self):
        """Everything the program sent was read and answered: no answer is
        on its way any more."""
        waiting = struct.unpack("i", fcntl.ioctl(self.master, termios.FIONREAD, b"\0\0\0\0"))[0]
        return waiting == 0 and not self.handling

    def unread(self):
        """How many bytes wait in the terminal's input for the next program."""
        return struct.unpack("i", fcntl.ioctl(self.slave, termios.FIONREAD, b"\0\0\0\0"))[0]

    def drain(self):
        """Reads what waits in the terminal's input until the terminal has
        sent all it had to, then up to a mark typed after that (the input
        keeps its order: everything before the mark has come); returns how
        many bytes came before the mark."""
        mark = b"\0end of input\0"
        got = b""
        typed = False
        blocking = os.get_blocking(self.slave)
        os.set_blocking(self.slave, False)
        try:
            def marked():
                nonlocal got, typed
                try:
                    got += os.read(self.slave, 65536)
                except BlockingIOError:
                    pass
                if not typed and self.idle():
                    self.type(mark)
                    typed = True
                return typed and got.endswith(mark)
            layer.wait_until(marked)
        finally:
            os.set_blocking(self.slave, blocking)
        return len(got) - len(mark)

    def modes(self):
        return subprocess.run(["stty", "-g"], stdin=self.slave, capture_output=True,
                              text=True).stdout.strip()

    def close(self):
        self.open = False
        os.close(self.slave)
        os.close(self.master)
