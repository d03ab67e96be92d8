#!/usr/bin/env python3
"""Writes a realistic 6809 source of LINES lines for the benchmark.

    bench/gen_source.py LINES [--seed N] [-o FILE]

The same line count and seed always give the same text.  The source has
about one label every 30 lines, every instruction class and addressing form
(immediate, direct under SETDP, extended, indexed with zero, 5-, 8- and
16-bit offsets, accumulator offsets, auto increment and decrement, PCR,
indirect), short branches to nearby labels only, long branches anywhere,
backward and forward references, data, comment lines, trailing comments and
several ORG blocks.  It is meant to assemble without errors: the generator
keeps an upper bound of every line's size, so short branches stay in range
and no ORG block runs past $FFFF.
"""

import argparse
import random
import sys

INHERENT = [("ABX", 1), ("ASLA", 1), ("ASLB", 1), ("ASRA", 1), ("ASRB", 1), ("CLRA", 1),
            ("CLRB", 1), ("COMA", 1), ("COMB", 1), ("DAA", 1), ("DECA", 1), ("DECB", 1),
            ("INCA", 1), ("INCB", 1), ("LSLA", 1), ("LSRB", 1), ("MUL", 1), ("NEGA", 1),
            ("NOP", 1), ("ROLA", 1), ("RORB", 1), ("SEX", 1), ("TSTA", 1), ("TSTB", 1),
            ("PSHA", 2), ("PULA", 2), ("RTS", 1), ("SWI2", 2)]
DATA8 = ["ADCA", "ADCB", "ADDA", "ADDB", "ANDA", "ANDB", "BITA", "BITB", "CMPA", "CMPB",
         "EORA", "EORB", "LDA", "LDB", "ORA", "ORB", "SBCA", "SBCB", "SUBA", "SUBB"]
DATA16 = [("ADDD", 1), ("CMPD", 2), ("CMPS", 2), ("CMPU", 2), ("CMPX", 1), ("CMPY", 2),
          ("LDD", 1), ("LDS", 2), ("LDU", 1), ("LDX", 1), ("LDY", 2), ("SUBD", 1)]
MODIFY = ["ASL", "ASR", "CLR", "COM", "DEC", "INC", "LSL", "LSR", "NEG", "ROL", "ROR", "TST"]
STORE = [("STA", 1), ("STB", 1), ("STD", 1), ("STS", 2), ("STU", 1), ("STX", 1), ("STY", 2),
         ("JSR", 1)]
LEA = ["LEAX", "LEAY", "LEAU", "LEAS"]
BRANCH = ["BCC", "BCS", "BEQ", "BGE", "BGT", "BHI", "BHS", "BLE", "BLO", "BLS", "BLT", "BMI",
          "BNE", "BPL", "BRA", "BRN", "BVC", "BVS"]
LBRANCH = [("LBRA", 1), ("LBCC", 2), ("LBEQ", 2), ("LBNE", 2), ("LBHI", 2), ("LBLS", 2),
           ("LBGE", 2), ("LBLT", 2), ("LBMI", 2), ("LBPL", 2), ("LBVS", 2), ("LBRN", 2)]
STACK_REGS = ["CC", "A", "B", "DP", "X", "Y", "U", "PC"]
PAIRS8 = ["A", "B", "CC", "DP"]
PAIRS16 = ["X", "Y", "U", "S", "D"]
INDEX = ["X", "Y", "U", "S"]
COMMENTS = ["next entry", "save the count", "loop back", "pointer to buffer", "clear flags",
            "set up the stack", "fetch a byte", "bump the index", "done?", "table base"]

SHORT_REACH = 110  # bytes; the branch range is -128..127, this leaves room for the estimate
BLOCK_LIMIT = 0xF000  # start a new ORG block before the location counter gets here


class Generator:
    def __init__(self, lines, seed):
        self.rng = random.Random(seed)
        self.total = lines
        self.planned = max(1, lines // 30)  # labels that forward references may name
        self.out = []
        self.defined = 0  # labels L0..L(defined-1) exist
        self.label_loc = {}  # label index -> (block, estimated address)
        self.block = 0
        self.loc = 0
        self.dp = 0
        self.until_label = self.rng.randint(20, 40)
        self.pending_short = None  # (label index, estimated address of the branch)
        self.constants = []
        self.zp = []

    @staticmethod
    def name(i):
        return "L%05d" % i

    def emit(self, text, size=0):
        self.out.append(text)
        self.loc += size

    def trailing(self, text):
        if self.rng.random() < 0.3:
            return text + " " * self.rng.randint(1, 6) + self.rng.choice(COMMENTS)
        return text

    # ---- the opening: constants and direct-page variables
    def prologue(self):
        self.emit("* benchmark source, %d lines" % self.total)
        for i in range(40):
            name = "K%03d" % i
            self.emit("%s EQU $%04X" % (name, self.rng.randint(0x100, 0xFFFF)))
            self.constants.append(name)
        self.new_block()

    def new_block(self):
        self.block += 1
        origin = self.rng.choice([0x0400, 0x1000, 0x2000, 0x4000, 0x8000 - 0x3000])
        self.dp = self.rng.randint(0x00, 0x03)
        self.loc = origin
        self.emit(" ORG $%04X" % origin)
        self.emit(" SETDP $%02X" % self.dp)
        self.zp = []
        for i in range(8):
            name = "Z%02d%03d" % (self.block % 100, i)
            if self.block >= 100:
                name = "Z%05d" % (self.block * 8 + i)
            name = name[:8]
            self.emit("%s EQU $%02X%02X" % (name, self.dp, self.rng.randint(0, 255)))
            self.zp.append(name)

    # ---- operands
    def any_label(self):
        """A label anywhere: backward, or forward among the planned ones."""
        if self.defined and (self.rng.random() < 0.6 or self.defined >= self.planned):
            return self.name(self.rng.randrange(self.defined))
        hi = max(self.defined + 1, self.planned)
        return self.name(self.rng.randrange(self.defined, hi))

    def memory(self, indirect_ok=True):
        """A memory operand and the upper bound of the bytes after the opcode."""
        r = self.rng.random()
        reg = self.rng.choice(INDEX)
        if r < 0.10:
            return self.rng.choice(self.zp), 1  # direct: the page matches SETDP
        if r < 0.18:
            return "<" + self.rng.choice(self.zp), 1
        if r < 0.28:
            return self.rng.choice(self.constants), 2  # extended
        if r < 0.34:
            return ">" + self.any_label(), 2
        if r < 0.40:
            return "," + reg, 1
        if r < 0.46:
            return "%d,%s" % (self.rng.randint(-16, 15), reg), 1
        if r < 0.52:
            return "%d,%s" % (self.rng.choice([-128, -100, -20, 16, 40, 127]), reg), 2
        if r < 0.56:
            return "%d,%s" % (self.rng.choice([-3000, 200, 1000, 0x1234]), reg), 3
        if r < 0.61:
            return "%s,%s" % (self.rng.choice("ABD"), reg), 1
        if r < 0.67:
            return self.rng.choice([",%s+", ",%s++", ",-%s", ",--%s"]) % reg, 1
        if r < 0.73:
            return self.any_label() + ",PCR", 3
        if r < 0.76:
            return "%s,%s" % (self.rng.choice(self.constants), reg), 3
        if not indirect_ok:
            return "," + reg, 1
        if r < 0.80:
            return "[,%s]" % reg, 1
        if r < 0.84:
            return "[%d,%s]" % (self.rng.randint(-100, 100), reg), 3
        if r < 0.88:
            return "[%s]" % self.any_label(), 3
        if r < 0.91:
            return "[%s,%s]" % (self.rng.choice("ABD"), reg), 1
        if r < 0.94:
            return "[%s,PCR]" % self.any_label(), 3
        if r < 0.97:
            return "<%d,%s" % (self.rng.randint(-128, 127), reg), 2
        return ">%d,%s" % (self.rng.randint(0, 50), reg), 3

    # ---- one line of code
    def short_branch(self):
        """A short branch to a label that is certainly in range, or None."""
        if self.pending_short is None and self.rng.random() < 0.5:
            # Forward: the next label, placed before the distance can grow too far.
            self.pending_short = (self.defined, self.loc)
            return "%s %s" % (self.rng.choice(BRANCH), self.name(self.defined))
        if self.defined:
            block, addr = self.label_loc[self.defined - 1]
            if block == self.block and self.loc + 2 - addr <= SHORT_REACH:
                return "%s %s" % (self.rng.choice(BRANCH), self.name(self.defined - 1))
        return None

    def instruction(self):
        r = self.rng.random()
        if r < 0.10:
            mn, size = self.rng.choice(INHERENT)
            return mn, size
        if r < 0.22:
            mn = self.rng.choice(DATA8)
            return "%s #$%02X" % (mn, self.rng.randint(0, 255)), 2
        if r < 0.30:
            mn, n = self.rng.choice(DATA16)
            value = self.rng.choice([self.any_label(), self.rng.choice(self.constants),
                                     "$%04X" % self.rng.randint(0, 0xFFFF)])
            return "%s #%s" % (mn, value), n + 2
        if r < 0.44:
            operand, extra = self.memory()
            return "%s %s" % (self.rng.choice(DATA8), operand), 1 + extra
        if r < 0.50:
            mn, n = self.rng.choice(DATA16)
            operand, extra = self.memory()
            return "%s %s" % (mn, operand), n + extra
        if r < 0.56:
            operand, extra = self.memory()
            return "%s %s" % (self.rng.choice(MODIFY), operand), 1 + extra
        if r < 0.64:
            mn, n = self.rng.choice(STORE)
            operand, extra = self.memory()
            return "%s %s" % (mn, operand), n + extra
        if r < 0.68:
            operand, extra = self.memory()
            while not ("," in operand or operand.startswith("[")):
                operand, extra = self.memory()
            return "%s %s" % (self.rng.choice(LEA), operand), 1 + extra
        if r < 0.76:
            text = self.short_branch()
            if text:
                return text, 2
            return "BRA *+2", 2
        if r < 0.80:
            mn, n = self.rng.choice(LBRANCH)
            return "%s %s" % (mn, self.any_label()), n + 2
        if r < 0.82:
            return "LBSR " + self.any_label(), 3
        if r < 0.86:
            regs = self.rng.sample(STACK_REGS, self.rng.randint(1, 5))
            mn = self.rng.choice(["PSHS", "PULS", "PSHU", "PULU"])
            if mn.endswith("U"):  # the U stack cannot hold U; it holds S instead
                regs = ["S" if reg == "U" else reg for reg in regs]
            return "%s %s" % (mn, ",".join(regs)), 2
        if r < 0.89:
            group = self.rng.choice([PAIRS8, PAIRS16])
            a, b = self.rng.sample(group, 2)
            return "%s %s,%s" % (self.rng.choice(["TFR", "EXG"]), a, b), 2
        if r < 0.90:
            mn = self.rng.choice(["ANDCC", "ORCC", "CWAI"])
            return "%s #$%02X" % (mn, self.rng.randint(0, 255)), 2
        if r < 0.93:
            values = [str(self.rng.randint(0, 255)) for _ in range(self.rng.randint(1, 8))]
            return "FCB " + ",".join(values), len(values)
        if r < 0.955:
            words = [self.rng.choice([self.any_label(), "$%04X" % self.rng.randint(0, 0xFFFF)])
                     for _ in range(self.rng.randint(1, 4))]
            return "FDB " + ",".join(words), 2 * len(words)
        if r < 0.98:
            text = "".join(self.rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789")
                           for _ in range(self.rng.randint(1, 16)))
            return "FCC /%s/" % text, len(text)
        n = self.rng.randint(1, 32)
        return "RMB %d" % n, n

    def code_line(self):
        if self.rng.random() < 0.06:
            self.emit("* " + self.rng.choice(COMMENTS))
            return
        label = ""
        self.until_label -= 1
        force = self.pending_short is not None and self.loc - self.pending_short[1] > SHORT_REACH - 20
        if self.until_label <= 0 or force or (
                self.pending_short is not None and self.rng.random() < 0.05):
            label = self.name(self.defined)
            self.label_loc[self.defined] = (self.block, self.loc)
            if self.pending_short is not None and self.pending_short[0] == self.defined:
                self.pending_short = None
            self.defined += 1
            self.until_label = self.rng.randint(20, 40)
        text, size = self.instruction()
        self.emit(label + " " + self.trailing(text), size)

    def run(self):
        self.prologue()
        per_block = self.total // max(3, self.total // 20000)
        next_block = per_block
        while len(self.out) < self.total - 3:
            due = len(self.out) >= next_block
            if (due or self.loc > BLOCK_LIMIT) and self.pending_short is None:
                if due:
                    next_block += per_block
                self.new_block()
                continue
            self.code_line()
        # Label every planned name not yet placed, so no forward reference dangles.
        while self.defined < self.planned or self.pending_short is not None:
            self.label_loc[self.defined] = (self.block, self.loc)
            self.emit(self.name(self.defined) + " NOP", 1)
            self.defined += 1
            self.pending_short = None
        while len(self.out) < self.total:
            self.emit(" END" if len(self.out) == self.total - 1 else " RTS", 1)
        return self.out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("lines", type=int)
    parser.add_argument("--seed", type=int, default=6809)
    parser.add_argument("-o", "--output", default="-")
    args = parser.parse_args()
    lines = Generator(args.lines, args.seed).run()
    text = "\n".join(lines) + "\n"
    if args.output == "-":
        sys.stdout.write(text)
    else:
        with open(args.output, "w", newline="\n") as f:
            f.write(text)


if __name__ == "__main__":
    main()
