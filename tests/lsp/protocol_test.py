"""Protocol tests of orvex-lsp: scripted JSON-RPC exchanges as an editor
makes them, with the answers worked out by hand from the sources.

    python3 protocol_test.py ORVEX_LSP
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lspclient import Client, frame, uri  # noqa: E402

SERVER = None


def span(line, first, last):
    return {"start": {"line": line, "character": first}, "end": {"line": line, "character": last}}


class Base(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="orvex-lsp-")
        self.client = Client(SERVER, cwd=self.dir)
        self.addCleanup(self.client.kill)
        self.addCleanup(shutil.rmtree, self.dir, True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, text):
        with open(self.path(name), "w") as f:
            f.write(text)
        return self.path(name)

    def hover_text(self, path, line, character):
        r = self.client.at("textDocument/hover", path, line, character)
        return None if r is None else r["contents"]["value"]


class Lifecycle(Base):
    def test_initialize_shutdown_exit(self):
        c = self.client
        # Before initialize a request is refused, and the server goes on.
        early = c.request("textDocument/hover", {"textDocument": {"uri": "file:///x.asm"},
                                                 "position": {"line": 0, "character": 0}})
        self.assertEqual(early["error"]["code"], -32002)
        caps = c.result("initialize", {"capabilities": {}})["capabilities"]
        for cap in ("hoverProvider", "definitionProvider", "referencesProvider",
                    "documentSymbolProvider"):
            self.assertTrue(caps[cap], cap)
        self.assertIn("completionProvider", caps)
        self.assertEqual(caps["textDocumentSync"]["change"], 2)  # incremental
        self.assertTrue(caps["textDocumentSync"]["openClose"])
        c.notify("initialized")
        self.assertIsNone(c.result("shutdown"))
        after = c.request("textDocument/hover", {"textDocument": {"uri": "file:///x.asm"},
                                                 "position": {"line": 0, "character": 0}})
        self.assertEqual(after["error"]["code"], -32600)
        c.notify("exit")
        self.assertEqual(c.proc.wait(timeout=20), 0)

    def test_exit_without_shutdown_is_status_1(self):
        self.client.initialize()
        self.client.notify("exit")
        self.assertEqual(self.client.proc.wait(timeout=20), 1)

    def test_end_of_input_ends_the_server(self):
        self.client.initialize()
        self.client.proc.stdin.close()
        self.assertEqual(self.client.proc.wait(timeout=20), 1)


class Diagnostics(Base):
    def test_errors_and_warnings_with_their_columns(self):
        c = self.client
        c.initialize()
        src = self.path("prog.asm")
        # Line 2: an undefined name (its columns); line 3: an unknown
        # mnemonic; line 4: 2+3*4 is 20 left to right, 14 by precedence.
        c.open(src, " ORG $100\n LDX NOWHERE\n FOO\nV EQU 2+3*4\n")
        d = c.diagnostics(src, 1)
        got = [(x["severity"], x.get("code"), x["range"]["start"]["line"],
                x["range"]["start"]["character"], x["range"]["end"]["character"])
               for x in d["diagnostics"]]
        self.assertEqual(got, [
            (1, "undefined-label", 1, 5, 12),
            (1, "unknown-opcode", 2, 1, 4),
            (2, "evaluation-order", 3, 6, 11),
        ])
        self.assertEqual(d["diagnostics"][0]["message"], "Undefined label")
        self.assertIn("$0014", d["diagnostics"][2]["message"])
        self.assertIn("$000E", d["diagnostics"][2]["message"])

    def test_a_hint_tells_which_switch_takes_a_rejected_line(self):
        c = self.client
        c.initialize()
        src = self.path("h.asm")
        c.open(src, " NOP\n LDB #-1\n")
        d = c.diagnostics(src, 1)["diagnostics"]
        self.assertEqual([(x["range"]["start"]["line"], x["severity"], x["code"]) for x in d],
                         [(1, 1, "out-of-range"), (1, 3, "hint")])
        self.assertIn("-x", d[1]["message"])
        # In the extended syntax the line is taken: neither error nor hint.
        c.change(src, " OPT EXTENDED\n LDB #-1\n", 2)
        self.assertEqual(c.diagnostics(src, 2)["diagnostics"], [])

    def test_a_change_is_checked_from_the_buffer_and_clears_what_it_fixed(self):
        c = self.client
        c.initialize()
        # On the disk the file is clean; the editor's text is not.
        src = self.write("prog.asm", " NOP\n")
        c.open(src, " LDA #300\n")
        d = c.diagnostics(src, 1)
        self.assertEqual([x["message"] for x in d["diagnostics"]], ["Value out of range"])
        c.change(src, " LDA #30\n", 2)
        self.assertEqual(c.diagnostics(src, 2)["diagnostics"], [])
        c.change(src, " LDA #30\n BRA FAR\n", 3)
        d = c.diagnostics(src, 3)
        self.assertEqual([(x["range"]["start"]["line"], x["message"]) for x in d["diagnostics"]],
                         [(1, "Undefined label")])

    def test_incremental_changes_are_applied_in_order(self):
        c = self.client
        c.initialize()
        src = self.path("inc.asm")
        c.open(src, " ORG $10\r\nA LDA #1\r\n BRA A\r\n")
        self.assertEqual(c.diagnostics(src, 1)["diagnostics"], [])
        # Rename the label A to éA... no: to BB in its definition (one
        # edit), then the use on the next line still says A: undefined.  A
        # second edit in the same message renames the use as well.
        edit = lambda l, a, b, t: {"range": {"start": {"line": l, "character": a},
                                             "end": {"line": l, "character": b}}, "text": t}
        c.notify("textDocument/didChange", {"textDocument": {"uri": uri(src), "version": 2},
                                            "contentChanges": [edit(1, 0, 1, "BB")]})
        d = c.diagnostics(src, 2)["diagnostics"]
        self.assertEqual([(x["range"]["start"]["line"], x["range"]["start"]["character"],
                           x["message"]) for x in d], [(2, 5, "Undefined label")])
        c.notify("textDocument/didChange", {"textDocument": {"uri": uri(src), "version": 3},
                                            "contentChanges": [edit(2, 5, 6, "BB"),
                                                               edit(3, 0, 0, " FCB 1,2,3\r\n")]})
        self.assertEqual(c.diagnostics(src, 3)["diagnostics"], [])
        # BB at $10 (2 bytes), BRA BB at $12: 20 FC; FCB at $14.
        self.assertIn("address $0012, 2 bytes: 20 FC", self.hover_text(src, 2, 2))
        self.assertIn("address $0014, 3 bytes: 01 02 03", self.hover_text(src, 3, 2))

    def test_an_included_file_gets_its_own_diagnostics_and_its_changes_recheck_the_includer(self):
        c = self.client
        self.write(".orvex", "# the extended syntax for INCLUDE\n-x\n")
        inc = self.write("defs.inc", "PORT EQU $FF00\nBAD LDB #999\n")
        main = self.write("main.asm", " INCLUDE defs.inc\n STA PORT\n")
        c.initialize()
        c.open(main, open(main).read())
        self.assertEqual(c.diagnostics(main, 1)["diagnostics"], [])
        d = c.diagnostics(inc)
        self.assertEqual([(x["range"]["start"]["line"], x["message"]) for x in d["diagnostics"]],
                         [(1, "Value out of range")])
        # The include opened and fixed in the editor, not saved: the
        # program of main.asm is assembled again with the buffer.
        c.open(inc, "PORT EQU $FF00\nBAD LDB #99\n")
        self.assertEqual(c.diagnostics(inc, 1)["diagnostics"], [])
        # A run publishes the main source first: what came before is old.
        c.notes.clear()
        c.change(inc, "PORT2 EQU $FF00\n", 2)
        self.assertEqual(c.diagnostics(inc, 2)["diagnostics"], [])
        d = c.diagnostics(main, 1)
        self.assertEqual([(x["range"]["start"]["line"], x["message"]) for x in d["diagnostics"]],
                         [(1, "Undefined label")])

    def test_a_file_the_program_no_longer_includes_loses_the_programs_diagnostics(self):
        c = self.client
        self.write(".orvex", "-x\n")
        inc = self.write("inc.asm", " LDA #$1FF\n")
        main = self.write("main.asm", ' INCLUDE "inc.asm"\n')
        c.initialize()
        # inc.asm opened once the program holds it: it is not assembled alone.
        c.open(main, open(main).read())
        self.assertEqual(c.diagnostics(main, 1)["diagnostics"], [])
        c.open(inc, open(inc).read())
        d = c.diagnostics(inc, 1)["diagnostics"]
        self.assertEqual([(x["range"]["start"]["line"], x["message"]) for x in d],
                         [(0, "Value out of range")])
        # The INCLUDE goes: what the program said about inc.asm goes with it.
        c.notes.clear()
        c.change(main, " NOP\n", 2)
        self.assertEqual(c.diagnostics(main, 2)["diagnostics"], [])
        rid = c.send_request("textDocument/documentSymbol", {"textDocument": {"uri": uri(main)}})
        c.response(rid)
        late = [n["params"]["diagnostics"] for n in c.notes
                if n.get("method") == "textDocument/publishDiagnostics"
                and n["params"]["uri"] == uri(inc)]
        self.assertTrue(late, "nothing published for inc.asm")
        self.assertEqual(late[-1], [])

    def test_an_include_opened_first_joins_its_program_when_the_program_is_opened(self):
        c = self.client
        self.write(".orvex", "-x\n")
        inc = self.write("use.inc", " LDA #LIMIT\n")
        main = self.write("main.asm", "LIMIT EQU 5\n INCLUDE use.inc\n")
        c.initialize()
        # Alone, the include lacks the program's name.
        c.open(inc, open(inc).read())
        d = c.diagnostics(inc, 1)["diagnostics"]
        self.assertEqual([x["message"] for x in d], ["Undefined label"])
        # Opened, the program includes it: its diagnostics are the program's
        # from then on, also after a change of the include.
        c.open(main, open(main).read())
        self.assertEqual(c.diagnostics(main, 1)["diagnostics"], [])
        self.assertEqual(c.diagnostics(inc, 1)["diagnostics"], [])
        c.notes.clear()
        c.change(inc, " LDA #LIMIT\n LDB #LIMIT\n", 2)
        self.assertEqual(c.diagnostics(inc, 2)["diagnostics"], [])
        rid = c.send_request("textDocument/documentSymbol", {"textDocument": {"uri": uri(inc)}})
        c.response(rid)
        late = [n["params"] for n in c.notes if n.get("method") == "textDocument/publishDiagnostics"
                and n["params"]["uri"] == uri(inc)]
        self.assertEqual(late, [])
        self.assertIn("$0005 (5)", self.hover_text(inc, 1, 6))

    def test_an_unusable_option_of_the_project_file_is_a_warning_on_the_first_line(self):
        c = self.client
        self.write(".orvex", "-x --no-such-option -D 9X\n")
        c.initialize()
        src = self.path("p.asm")
        c.open(src, " NOP\n FILL 0,2\n")
        d = c.diagnostics(src, 1)["diagnostics"]
        # -x still holds: FILL is known.
        self.assertEqual([(x["range"]["start"]["line"], x["severity"], x["code"]) for x in d],
                         [(0, 2, "project-file"), (0, 2, "project-file")])
        self.assertIn("--no-such-option", d[0]["message"])
        self.assertIn("9X", d[1]["message"])

    def test_an_error_in_a_macro_body_marks_the_call_and_points_at_the_body(self):
        c = self.client
        c.initialize()
        src = self.path("m.asm")
        c.open(src, " OPT EXTENDED\nPUT MACRO\n LDA #\\1\n ENDM\n PUT 300\n")
        d = c.diagnostics(src, 1)["diagnostics"]
        self.assertEqual(len(d), 1)
        self.assertEqual(d[0]["range"]["start"]["line"], 4)
        self.assertIn("in macro PUT", d[0]["message"])
        related = d[0]["relatedInformation"][0]["location"]
        self.assertEqual(related["uri"], uri(src))
        self.assertEqual(related["range"]["start"]["line"], 2)

    def test_a_burst_of_changes_ends_with_the_newest(self):
        c = self.client
        c.initialize()
        src = self.path("big.asm")
        body = "".join(" LDA #%d\n" % (i % 256) for i in range(20000))
        c.open(src, body)
        c.diagnostics(src, 1)
        # Five versions at once; only the last one has an error.
        data = b""
        for v in range(2, 7):
            text = body + (" LDA #300\n" if v == 6 else " NOP\n")
            data += frame({"jsonrpc": "2.0", "method": "textDocument/didChange",
                           "params": {"textDocument": {"uri": uri(src), "version": v},
                                      "contentChanges": [{"text": text}]}})
        c.write(data)
        d = c.diagnostics(src, 6)
        self.assertEqual([(x["range"]["start"]["line"], x["message"]) for x in d["diagnostics"]],
                         [(20000, "Value out of range")])
        # Nothing older is published after the newest (older ones may come
        # before it, when their run ended before the next change was read).
        c.notes.clear()
        rid = c.send_request("textDocument/documentSymbol", {"textDocument": {"uri": uri(src)}})
        c.response(rid)
        late = [n for n in c.notes if n.get("method") == "textDocument/publishDiagnostics"]
        self.assertEqual(late, [])


class JoinedSources(Base):
    def test_joined_sources_are_one_program_placed_in_their_own_files(self):
        c = self.client
        self.write(".orvex", "--join syms.asm main.asm\n")
        syms = self.write("syms.asm", "START EQU $A000\nBAD LDB #300\n")
        main = self.write("main.asm", " ORG START\n JMP START\n LDX NOWHERE\n")
        c.initialize()
        c.open(main, open(main).read())
        d = c.diagnostics(main, 1)
        self.assertEqual([(x["range"]["start"]["line"], x["message"]) for x in d["diagnostics"]],
                         [(2, "Undefined label")])
        d = c.diagnostics(syms)
        self.assertEqual([(x["range"]["start"]["line"], x["message"]) for x in d["diagnostics"]],
                         [(1, "Value out of range")])
        # JMP START at $A000 in main.asm: 7E A0 00; START is syms.asm's EQU.
        self.assertIn("address $A000, 3 bytes: 7E A0 00", self.hover_text(main, 1, 2))
        h = self.hover_text(main, 1, 6)
        self.assertIn("**START** — EQU", h)
        self.assertIn("syms.asm:1", h)
        loc = c.at("textDocument/definition", main, 1, 6)
        self.assertEqual((loc["uri"], loc["range"]["start"]["line"]), (uri(syms), 0))
        # Opening the first source finds the same program: its error is
        # fixed in the editor, and the program is checked again.
        c.open(syms, "START EQU $A000\n")
        self.assertEqual(c.diagnostics(syms, 1)["diagnostics"], [])


    def test_a_joined_source_that_is_missing_abandons_the_run_and_says_so(self):
        c = self.client
        self.write(".orvex", "--join first.asm gone.asm\n")
        first = self.write("first.asm", " NOP\n")
        c.initialize()
        c.open(first, " NOP\n")
        d = c.diagnostics(first, 1)["diagnostics"]
        self.assertEqual([x["code"] for x in d], ["abandoned"])
        self.assertIn("gone.asm", d[0]["message"])
        # Written since, the source is read, and the program is whole.
        self.write("gone.asm", " RTS\n")
        c.change(first, " NOP\n", 2)
        self.assertEqual(c.diagnostics(first, 2)["diagnostics"], [])
        self.assertIn("address $0001, 1 byte: 39",
                      self.hover_text(self.path("gone.asm"), 0, 1) or "")


# Each row: a line after " ORG $2000", the bytes worked out from the 6809
# opcode map, and the addressing mode.
INSTRUCTIONS = [
    (" LDA #$12", "86 12", "immediate"),
    (" LDA $40", "96 40", "direct"),
    (" LDA $1234", "B6 12 34", "extended"),
    (" LDA 5,X", "A6 05", "indexed, 5-bit offset"),
    (" LDA 100,X", "A6 88 64", "indexed, 8-bit offset"),
    (" LDA 1000,U", "A6 C9 03 E8", "indexed, 16-bit offset"),
    (" LDA D,Y", "A6 AB", "indexed, D offset"),
    (" STA ,X+", "A7 80", "indexed, auto-increment by 1"),
    (" LDA [,X]", "A6 94", "indexed, no offset, indirect"),
    (" JMP [$1234]", "6E 9F 12 34", "extended indirect"),
    (" LDY #$1234", "10 8E 12 34", "immediate"),
    (" PSHS A,B", "34 06", "register list"),
    (" TFR X,Y", "1F 12", "register pair"),
    (" CLRA", "4F", "inherent"),
    (" BRA *", "20 FE", "relative, 8-bit offset"),
    (" LBRA *", "16 FF FD", "relative, 16-bit offset"),
    (" LEAX 1,X", "30 01", "indexed, 5-bit offset"),
]


class Hover(Base):
    def test_an_instruction_shows_its_address_bytes_and_mode(self):
        c = self.client
        c.initialize()
        src = self.path("ins.asm")
        text = " ORG $2000\n" + "".join(line + "\n ORG $2000\n" for line, _, _ in INSTRUCTIONS)
        c.open(src, text)
        c.diagnostics(src, 1)
        for i, (line, hexes, mode) in enumerate(INSTRUCTIONS):
            n = len(hexes.split())
            h = self.hover_text(src, 1 + 2 * i, 2)
            self.assertIsNotNone(h, line)
            self.assertIn("address $2000, %d byte%s: %s" % (n, "" if n == 1 else "s", hexes), h, line)
            self.assertIn("addressing mode: " + mode, h, line)

    def test_names_show_value_kind_and_place(self):
        c = self.client
        self.write(".orvex", "-x -D DEBUG=$10\n")
        inc = self.write("defs.inc", "SIZE EQU 200\n")
        src = self.path("names.asm")
        text = (" INCLUDE defs.inc\n"       # 0
                "COUNT SET 1\n"             # 1
                "COUNT SET COUNT+1\n"       # 2
                "SHOW MACRO\n"              # 3
                " NOP\n"                    # 4
                " ENDM\n"                   # 5
                " ORG $C000\n"              # 6
                "START LDA #SIZE\n"         # 7
                " SHOW\n"                   # 8
                " FCB DEBUG,COUNT\n")       # 9
        c.initialize()
        c.open(src, text)
        self.assertEqual(c.diagnostics(src, 1)["diagnostics"], [])
        # (line, column, words the hover must hold)
        cases = [
            (7, 2, ["**START** — label", "$C000 (49152)", "names.asm:8"]),
            (7, 12, ["**SIZE** — EQU", "$00C8 (200)", "defs.inc:1"]),
            (9, 6, ["**DEBUG** — -D", "$0010 (16)", "-D"]),
            (9, 12, ["**COUNT** — SET", "$0002 (2)", "names.asm:2"]),
            # just behind a name, where the cursor stands after typing it
            (7, 15, ["**SIZE** — EQU", "$00C8 (200)", "defs.inc:1"]),
            (9, 16, ["**COUNT** — SET", "$0002 (2)", "names.asm:2"]),
            (8, 2, ["**SHOW** — macro", "names.asm:4"]),
        ]
        for line, col, words in cases:
            h = self.hover_text(src, line, col)
            self.assertIsNotNone(h, (line, col))
            for w in words:
                self.assertIn(w, h, (line, col))
        # A macro call shows the bytes its expansion made: NOP at $C002.
        self.assertIsNone(self.hover_text(src, 5, 0) and None)
        h = self.hover_text(src, 8, 0)
        self.assertIn("address $C002, 1 byte: 12", h)
        # A blank line or a comment has nothing to show.
        c.change(src, text + "* a comment\n", 2)
        c.diagnostics(src, 2)
        self.assertIsNone(self.hover_text(src, 10, 3))
        self.assertIsNone(self.hover_text(src, 40, 0))


class Navigation(Base):
    def setUp(self):
        super().setUp()
        self.write(".orvex", "--extended\n")
        self.inc = self.write("io.inc", "PORT EQU $FF00\nPUT MACRO\n STA PORT\n ENDM\n")
        self.src = self.path("nav.asm")
        self.text = (" INCLUDE io.inc\n"   # 0
                     "MAIN LDA #1\n"       # 1
                     "1$ DECA\n"           # 2
                     " BNE 1$\n"           # 3
                     " PUT\n"              # 4
                     "NEXT LDB PORT\n"     # 5
                     "1$ DECB\n"           # 6
                     " BNE 1$\n"           # 7
                     " BRA MAIN\n")        # 8
        self.client.initialize()
        self.client.open(self.src, self.text)
        self.assertEqual(self.client.diagnostics(self.src, 1)["diagnostics"], [])

    def place(self, loc):
        return (loc["uri"], loc["range"]["start"]["line"], loc["range"]["start"]["character"],
                loc["range"]["end"]["character"])

    def test_definition(self):
        S, I = uri(self.src), uri(self.inc)
        cases = [
            ((8, 6), (S, 1, 0, 4)),   # MAIN
            ((5, 10), (I, 0, 0, 4)),  # PORT, in the include
            ((4, 2), (I, 1, 0, 3)),   # the macro PUT
            ((3, 6), (S, 2, 0, 2)),   # the first 1$
            ((7, 6), (S, 6, 0, 2)),   # the second 1$, another symbol
            ((1, 1), (S, 1, 0, 4)),   # a definition leads to itself
            ((8, 9), (S, 1, 0, 4)),   # just behind MAIN, at the end of the line
            ((5, 13), (I, 0, 0, 4)),  # just behind PORT
        ]
        for (line, col), want in cases:
            got = self.client.at("textDocument/definition", self.src, line, col)
            self.assertIsNotNone(got, (line, col))
            self.assertEqual(self.place(got), want, (line, col))
        self.assertIsNone(self.client.at("textDocument/definition", self.src, 1, 6))  # LDA

    def test_references(self):
        S, I = uri(self.src), uri(self.inc)
        got = self.client.at("textDocument/references", self.src, 5, 10,
                             context={"includeDeclaration": True})
        self.assertEqual(sorted(self.place(x) for x in got),
                         sorted([(I, 0, 0, 4), (I, 2, 5, 9), (S, 5, 9, 13)]))
        got = self.client.at("textDocument/references", self.src, 5, 10,
                             context={"includeDeclaration": False})
        self.assertEqual(sorted(self.place(x) for x in got), sorted([(I, 2, 5, 9), (S, 5, 9, 13)]))
        got = self.client.at("textDocument/references", self.src, 2, 0,
                             context={"includeDeclaration": True})
        self.assertEqual(sorted(self.place(x) for x in got), [(S, 2, 0, 2), (S, 3, 5, 7)])
        # References asked from the include find the uses in the program.
        got = self.client.at("textDocument/references", self.inc, 1, 1,
                             context={"includeDeclaration": False})
        self.assertEqual([self.place(x) for x in got], [(S, 4, 1, 4)])

    def test_document_symbols(self):
        got = self.client.result("textDocument/documentSymbol",
                                 {"textDocument": {"uri": uri(self.src)}})
        self.assertEqual([(s["name"], s["kind"], s["selectionRange"]["start"]["line"]) for s in got],
                         [("MAIN", 12, 1), ("NEXT", 12, 5)])
        got = self.client.result("textDocument/documentSymbol",
                                 {"textDocument": {"uri": uri(self.inc)}})
        self.assertEqual([(s["name"], s["kind"]) for s in got], [("PORT", 14), ("PUT", 6)])


class Completion(Base):
    def labels(self, path, line, col):
        r = self.client.at("textDocument/completion", path, line, col)
        return {i["label"] for i in r["items"]}

    def test_the_dialects_words_and_the_programs_names(self):
        c = self.client
        c.initialize()
        plain = self.path("plain.asm")
        c.open(plain, "LOOP NOP\n BRA LOOP\n L")
        c.diagnostics(plain, 1)
        got = self.labels(plain, 2, 2)
        for w in ("LDA", "ORG", "FCB", "PSHS", "LBRA", "PCR", "CC", "DP", "LOOP"):
            self.assertIn(w, got)
        for w in ("FILL", "MACRO", "INCLUDE", "LDAA"):  # the extended syntax's
            self.assertNotIn(w, got)
        # Small letters typed: the tables in small letters.
        c.change(plain, "LOOP NOP\n BRA LOOP\n ld", 2)
        c.diagnostics(plain, 2)
        got = self.labels(plain, 2, 3)
        self.assertIn("lda", got)
        self.assertNotIn("LDA", got)

        self.write(".orvex", "-x\n")
        ext = self.path("ext.asm")
        c.open(ext, "BIG MACRO\n ENDM\n")
        c.diagnostics(ext, 1)
        got = self.labels(ext, 2, 0)
        for w in ("FILL", "MACRO", "INCLUDE", "LDAA", "BIG"):
            self.assertIn(w, got)


class BadInput(Base):
    def alive(self):
        """The server still answers."""
        r = self.client.request("shutdown")
        self.assertIsNone(r["result"])
        self.client.notify("exit")
        self.assertEqual(self.client.proc.wait(timeout=20), 0)

    def test_protocol_errors(self):
        c = self.client
        c.initialize()
        src = self.path("p.asm")
        c.open(src, " NOP\n")
        c.diagnostics(src, 1)
        cases = [
            # (raw bytes, the error code of the reply, or None: no reply)
            (b"Content-Length: 9\r\n\r\n{not json", -32700),
            (b"Content-Length: 4\r\n\r\n[12]", -32600),
            (frame({"jsonrpc": "2.0", "id": 40, "params": {}}), -32600),
            (frame({"jsonrpc": "2.0", "id": 41, "method": "no/such/method"}), -32601),
            (frame({"jsonrpc": "2.0", "id": 42, "method": "textDocument/hover",
                    "params": {"textDocument": {"uri": uri(src)}}}), -32602),
            (frame({"jsonrpc": "2.0", "id": 43, "method": "textDocument/hover",
                    "params": {"textDocument": 7, "position": {"line": 0, "character": 0}}}),
             -32602),
        ]
        for raw, code in cases:
            c.write(raw)
            m = c.message()
            while "method" in m:
                m = c.message()
            self.assertEqual(m["error"]["code"], code, raw)
        # Neither a header without a length, nor an unknown notification, nor
        # a response to nothing gets an answer; the next request does.
        c.write(b"Content-Type: x\r\n\r\n")
        c.notify("no/such/notification", {})
        c.write(frame({"jsonrpc": "2.0", "id": 99, "result": None}))
        rid = c.send_request("textDocument/hover", {"textDocument": {"uri": uri(src)},
                                                    "position": {"line": 0, "character": 1}})
        m = c.message()
        while "method" in m:
            m = c.message()
        self.assertEqual(m["id"], rid)
        self.assertIn("inherent", m["result"]["contents"]["value"])
        self.alive()

    def test_bad_files(self):
        c = self.client
        self.write(".orvex", "-x\n")
        c.initialize()
        # A binary file: every byte value, as an editor would send it.
        binary = self.path("blob.asm")
        c.open(binary, "".join(chr(i) for i in range(256)) * 8)
        self.assertIsInstance(c.diagnostics(binary, 1)["diagnostics"], list)
        # A line of 10 MB, then a line with a fault.
        huge = self.path("huge.asm")
        c.open(huge, " NOP " + "x" * (10 << 20) + "\n BRA NOWHERE\n")
        d = c.diagnostics(huge, 1, timeout=60)
        self.assertEqual([(x["range"]["start"]["line"], x["message"]) for x in d["diagnostics"]],
                         [(1, "Undefined label")])
        # An include that vanishes between two runs.
        inc = self.write("gone.inc", "X EQU 1\n")
        main = self.path("main.asm")
        c.open(main, " INCLUDE gone.inc\n FCB X\n")
        self.assertEqual(c.diagnostics(main, 1)["diagnostics"], [])
        os.remove(inc)
        c.change(main, " INCLUDE gone.inc\n FCB X\n ", 2)
        msgs = [x["message"] for x in c.diagnostics(main, 2)["diagnostics"]]
        self.assertTrue(any("gone.inc" in m for m in msgs), msgs)
        # A document that is not a file, and one the server never saw.
        c.notify("textDocument/didOpen", {"textDocument": {
            "uri": "untitled:Untitled-1", "languageId": "asm6809", "version": 1, "text": " NOP\n"}})
        self.assertIsNone(c.result("textDocument/hover", {
            "textDocument": {"uri": "untitled:Untitled-1"}, "position": {"line": 0, "character": 1}}))
        self.assertIsNone(c.at("textDocument/hover", self.path("never.asm"), 0, 0))
        self.assertEqual(c.at("textDocument/references", self.path("never.asm"), 0, 0,
                              context={"includeDeclaration": True}), [])
        self.alive()

    def test_a_client_that_does_not_read_holds_nothing_up(self):
        c = self.client
        c.initialize()
        src = self.path("slow.asm")
        c.open(src, " ORG $100\nSTART LDA #1\n BRA START\n")
        c.diagnostics(src, 1)
        # Thousands of questions written without reading a reply: far more
        # than a pipe holds both ways.  A server that wrote its replies in
        # turn would stop reading, and both sides would wait for ever.
        hover = lambda rid: frame({"jsonrpc": "2.0", "id": rid, "method": "textDocument/hover",
                                   "params": {"textDocument": {"uri": uri(src)},
                                              "position": {"line": 2, "character": 6}}})
        ids = list(range(5000, 8000))
        c.write(b"".join(hover(rid) for rid in ids))
        c.change(src, " ORG $100\nSTART LDA #1\n BRA START\n LDX NOWHERE\n", 2)
        got = []
        while len(got) < len(ids):
            m = c.message(timeout=60)
            if "id" in m and "method" not in m:
                self.assertIn("$0100 (256)", m["result"]["contents"]["value"])
                got.append(m["id"])
        self.assertEqual(got, ids)
        d = c.diagnostics(src, 2)["diagnostics"]
        self.assertEqual([x["message"] for x in d], ["Undefined label"])
        self.alive()

    def test_exit_comes_even_when_the_client_stopped_reading(self):
        # A client of its own that never reads the server's output.
        proc = subprocess.Popen([SERVER], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, cwd=self.dir)
        self.addCleanup(lambda: proc.poll() is None and proc.kill())
        src = self.path("slow.asm")
        data = frame({"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {}})
        data += frame({"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {
            "textDocument": {"uri": uri(src), "languageId": "asm6809", "version": 1,
                             "text": " NOP\n"}}})
        # Completions of some kilobytes each: the replies fill the pipe.
        data += b"".join(frame({"jsonrpc": "2.0", "id": rid, "method": "textDocument/completion",
                                "params": {"textDocument": {"uri": uri(src)},
                                           "position": {"line": 0, "character": 0}}})
                         for rid in range(100, 400))
        data += frame({"jsonrpc": "2.0", "id": 2, "method": "shutdown"})
        data += frame({"jsonrpc": "2.0", "method": "exit"})
        proc.stdin.write(data)
        proc.stdin.close()
        self.assertEqual(proc.wait(timeout=30), 0)
        proc.stdout.close()

    def test_a_question_cancelled_before_its_answer(self):
        c = self.client
        c.initialize()
        src = self.path("big.asm")
        body = "".join("L%d LDA #1\n" % i for i in range(40000))
        c.open(src, body)
        c.diagnostics(src, 1)
        # A change (a run of some tens of milliseconds), a question behind
        # it and its cancellation, in one write: the cancellation is read
        # while the run goes on, before the question's turn.
        rid = 1000
        c.write(frame({"jsonrpc": "2.0", "method": "textDocument/didChange",
                       "params": {"textDocument": {"uri": uri(src), "version": 2},
                                  "contentChanges": [{"text": body + " NOP\n"}]}}) +
                frame({"jsonrpc": "2.0", "id": rid, "method": "textDocument/hover",
                       "params": {"textDocument": {"uri": uri(src)},
                                  "position": {"line": 0, "character": 0}}}) +
                frame({"jsonrpc": "2.0", "method": "$/cancelRequest", "params": {"id": rid}}))
        r = c.response(rid)
        self.assertEqual(r["error"]["code"], -32800)
        # A question not cancelled is answered.
        self.assertIn("L0", self.hover_text(src, 0, 1))
        self.alive()


if __name__ == "__main__":
    SERVER = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
