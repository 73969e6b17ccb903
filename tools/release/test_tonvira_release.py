"""The release tool: keys kept encrypted, what sign refuses, and that what it signs the program accepts.

With TONVIRA_MANIFEST_TOOL naming a built native `tonvira-manifest`, the program's own verifier
also checks the signed manifests and the table of parse cases.
"""

import contextlib
import hashlib
import io
import os
import subprocess
import sys
import tempfile
import unittest
from unittest import mock

import manifest_rules
import tonvira_release
from manifest_rules import ACCEPTED, INVALID_CONTENT, MALFORMED, NOT_A_MANIFEST, UNSUPPORTED_VERSION

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tonvira_release.py")
NATIVE = os.environ.get("TONVIRA_MANIFEST_TOOL")
PASSPHRASE = "thử nghiệm only"
PACKAGE = "tonvira-1.5.0-x64.msi"

GOOD = (b"TONVIRA-UPDATE 1\nproduct=tonvira\nchannel=stable\nversion=1.5.0\nmin=1.4.12\npublished=2025-03-01\n"
        b"msi=https://capnhat.tonvira.test/tonvira-1.5.0-x64.msi\n"
        b"sha256=9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08\nseq=42\nsize=3145728\n"
        + "note=Gõ nhanh hơn trong Excel\n".encode())


def line(text, key, value):
    """text with the key's line set to value (None drops it, a new key is appended)."""
    lines, found = [], False
    for old in text.split(b"\n")[:-1]:
        if old.startswith(key + b"="):
            found = True
            if value is None:
                continue
            old = key + b"=" + value
        lines.append(old)
    if not found and value is not None:
        lines.append(key + b"=" + value)
    return b"\n".join(lines) + b"\n"


def run_tool(*args):
    """main() in this process: (exit code, standard error)."""
    errors = io.StringIO()
    with contextlib.redirect_stderr(errors), contextlib.redirect_stdout(io.StringIO()):
        code = tonvira_release.main(list(args))
    return code, errors.getvalue()


def make_msi(path, product_version):
    """A package with nothing but a Property table, enough for msiinfo."""
    table = path + ".idt"
    with open(table, "w") as f:
        f.write("Property\tValue\ns72\tl0\nProperty\tProperty\nProductName\tTonvira\nProductVersion\t%s\n"
                % product_version)
    subprocess.run(["msibuild", path, "-i", table], check=True)
    os.unlink(table)


class Folder(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        environment = mock.patch.dict(os.environ, {tonvira_release.PASSPHRASE_VARIABLE: PASSPHRASE})
        environment.start()
        self.addCleanup(environment.stop)

    def path(self, name):
        return os.path.join(self.folder.name, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)
        return self.path(name)

    def read(self, name):
        return tonvira_release.read(self.path(name))

    def keygen(self, name):
        self.assertEqual(run_tool("keygen", "--private", self.path(name + ".pem"), "--public",
                                  self.path(name + ".blob")), (0, ""))


class KeyTest(Folder):
    def test_private_keys_are_written_encrypted(self):
        del os.environ[tonvira_release.PASSPHRASE_VARIABLE]
        code, errors = run_tool("keygen", "--private", self.path("p1.pem"), "--public", self.path("p1.blob"))
        self.assertEqual(code, 1)
        self.assertIn("TONVIRA_KEY_PASSPHRASE", errors)
        self.assertEqual(os.listdir(self.folder.name), [])

        os.environ[tonvira_release.PASSPHRASE_VARIABLE] = PASSPHRASE
        self.keygen("p1")
        self.assertTrue(self.read("p1.pem").startswith(b"-----BEGIN ENCRYPTED PRIVATE KEY-----\n"))
        self.assertEqual(os.stat(self.path("p1.pem")).st_mode & 0o777, 0o600)
        self.assertEqual(len(self.read("p1.blob")), 72)
        self.assertEqual(self.read("p1.blob")[:8], b"ECS1\x20\x00\x00\x00")
        # An existing private key is never overwritten.
        self.assertEqual(run_tool("keygen", "--private", self.path("p1.pem"), "--public", self.path("x.blob"))[0], 1)
        os.environ[tonvira_release.PASSPHRASE_VARIABLE] = "another"
        with self.assertRaisesRegex(tonvira_release.Refused, "not this passphrase"):
            tonvira_release.load_private(self.path("p1.pem"))

    def test_a_key_from_an_older_keygen_is_encrypted_anew(self):
        from cryptography.hazmat.primitives import serialization
        from cryptography.hazmat.primitives.asymmetric import ec
        key = ec.generate_private_key(ec.SECP256R1())
        self.write("old.pem", key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                                serialization.NoEncryption()))
        with self.assertRaisesRegex(tonvira_release.Refused, "not encrypted"):
            tonvira_release.load_private(self.path("old.pem"))
        self.assertEqual(run_tool("encrypt-key", "--private", self.path("old.pem"), "--encrypted",
                                  self.path("p1.pem")), (0, ""))
        again = tonvira_release.load_private(self.path("p1.pem"))
        self.assertEqual(tonvira_release.public_blob(again.public_key()), tonvira_release.public_blob(key.public_key()))

    def test_keys_file(self):
        self.keygen("p1")
        self.keygen("b1")
        keys = subprocess.run([sys.executable, "-B", TOOL, "keys-file", "--p1", self.path("p1.blob"), "--b1",
                               self.path("b1.blob")], capture_output=True, check=True).stdout.decode().splitlines()
        self.assertEqual(keys, ["p1=" + self.read("p1.blob").hex(), "b1=" + self.read("b1.blob").hex()])


class SignTest(Folder):
    def setUp(self):
        super().setUp()
        self.keygen("p1")
        self.keygen("stranger")
        make_msi(self.path(PACKAGE), "1.5.0")
        package = self.read(PACKAGE)
        self.good = line(line(line(GOOD, b"sha256", hashlib.sha256(package).hexdigest().encode()), b"size",
                              b"%d" % len(package)), b"seq", b"43")
        self.write("seq.txt", b"42\n")

    def sign(self, manifest, *options, package=PACKAGE):
        return run_tool("sign", "--private", self.path("p1.pem"), "--package", self.path(package), *options,
                        self.write("cap-nhat.in", manifest), self.path("cap-nhat.txt"))

    def test_refuses_what_the_program_would_refuse_or_ignore(self):
        g = lambda key, value: line(self.good, key, value)  # noqa: E731
        rows = [
            ("CR in a field", g(b"published", b"2025-03-01\r"), None, "CR"),
            ("upper-case sha256", g(b"sha256", self.good.split(b"sha256=")[1][:64].upper()), None, "lower-case"),
            ("seq that does not grow", g(b"seq", b"42"), None, "does not grow"),
            ("seq far ahead", g(b"seq", b"1000043"), None, "more than 1000000 past"),
            ("wrong hash", g(b"sha256", hashlib.sha256(b"other").hexdigest().encode()), None, "the package's is"),
            ("wrong size", g(b"size", b"3145728"), None, "the package holds"),
            ("ProductVersion differs", g(b"version", b"1.5.1"), None, "ProductVersion is 1.5.0"),
            ("package named otherwise", g(b"msi", b"https://capnhat.tonvira.test/tonvira-1.5.0.msi"), None,
             "msi URL names"),
            ("http to another machine", g(b"msi", b"http://capnhat.tonvira.test/" + PACKAGE.encode()), None,
             "https"),
            ("a fourth version field", g(b"version", b"1.5.0.1"), "1.5.0.1", "no fourth field"),
            ("minor above 255", g(b"version", b"1.256.0"), "1.256.0", "major and minor at most 255"),
            ("misspelt key", g(b"min", None) + b"mni=1.4.12\n", None, "unknown key 'mni'"),
            ("repeated key", self.good + b"channel=beta\n", None, "channel appears twice"),
            ("note the window would drop", g(b"note", b"<b>new</b>"), None, "drops notes"),
            ("another channel", g(b"channel", b"beta"), None, "only takes stable"),
            ("min above version", g(b"min", b"1.6"), None, "would not enforce"),
        ]
        package = self.read(PACKAGE)
        for name, manifest, product_version, expected in rows:
            with self.subTest(name):
                self.write(PACKAGE, package)
                if product_version:
                    make_msi(self.path(PACKAGE), product_version)
                    other = self.read(PACKAGE)
                    manifest = line(line(manifest, b"sha256", hashlib.sha256(other).hexdigest().encode()),
                                    b"size", b"%d" % len(other))
                code, errors = self.sign(manifest, "--last-seq-file", self.write("seq.txt", b"42\n"))
                self.assertEqual(code, 1)
                self.assertIn(expected, errors)
                self.assertFalse(os.path.exists(self.path("cap-nhat.txt")))
                self.assertEqual(self.read("seq.txt"), b"42\n")
            if os.path.exists(self.path("cap-nhat.txt")):
                os.unlink(self.path("cap-nhat.txt"))

    def test_refuses_without_the_last_published_seq_or_the_passphrase(self):
        self.assertIn("--last-seq-file or --published", self.sign(self.good)[1])
        self.assertIn("write 0 there", self.sign(self.good, "--last-seq-file", self.path("none.txt"))[1])
        self.assertIn("seq.txt: not an MSI", self.sign(self.good, "--last-seq-file", self.path("seq.txt"),
                                                       package="seq.txt")[1])
        del os.environ[tonvira_release.PASSPHRASE_VARIABLE]
        self.assertIn("TONVIRA_KEY_PASSPHRASE", self.sign(self.good, "--last-seq-file", self.path("seq.txt"))[1])
        self.assertFalse(os.path.exists(self.path("cap-nhat.txt")))

    def test_signs_what_the_program_accepts(self):
        self.assertEqual(self.sign(self.good, "--last-seq-file", self.path("seq.txt")), (0, ""))
        self.assertEqual(self.read("seq.txt"), b"43\n")
        signed = self.read("cap-nhat.txt")
        self.assertTrue(signed.startswith(self.good + b"sig="))
        self.assertEqual(len(signed), len(self.good) + 4 + 88 + 1)

        # The same manifest again, by the state file or by the manifest now published.
        self.assertIn("does not grow", self.sign(self.good, "--last-seq-file", self.path("seq.txt"))[1])
        self.write("published.txt", signed)
        self.assertIn("does not grow", self.sign(self.good, "--published", self.path("published.txt"))[1])
        self.assertEqual(self.read("cap-nhat.txt"), signed)

        verify = [sys.executable, "-B", TOOL, "verify", "--public", self.path("p1.blob")]
        self.assertEqual(subprocess.run(verify + [self.path("cap-nhat.txt")], capture_output=True).stdout,
                         b"accepted\n")
        self.write("tampered.txt", signed.replace(b"seq=43", b"seq=44"))
        refused = [verify + [self.path("tampered.txt")],
                   [sys.executable, "-B", TOOL, "verify", "--public", self.path("stranger.blob"),
                    self.path("cap-nhat.txt")]]
        for command in refused:
            self.assertEqual(subprocess.run(command, capture_output=True).returncode, 1)
        if NATIVE:
            native = subprocess.run([NATIVE, "verify", "--key", self.path("p1.blob"), self.path("cap-nhat.txt")],
                                    capture_output=True)
            self.assertEqual(native.returncode, 0, native.stdout)
            self.assertIn(b"\nseq=43\nsize=%d\n" % len(self.read(PACKAGE)), native.stdout)


class ProgramRulesTest(Folder):
    """parse_manifest against the program's parser, case by case."""

    CASES = [
        ("good", GOOD, ACCEPTED),
        ("CRLF line ends", GOOD.replace(b"\n", b"\r\n"), MALFORMED),
        ("NUL in a note", line(GOOD, b"note", b"a\0b"), MALFORMED),
        ("empty line", GOOD.replace(b"seq=42\n", b"seq=42\n\n"), MALFORMED),
        ("line without =", GOOD + b"version 1.5\n", MALFORMED),
        ("line beginning with =", GOOD + b"=1.5\n", MALFORMED),
        ("format 2", GOOD.replace(b"UPDATE 1", b"UPDATE 2"), UNSUPPORTED_VERSION),
        ("other magic", GOOD.replace(b"TONVIRA-UPDATE", b"TONVIRA UPDATE"), NOT_A_MANIFEST),
        ("product in capitals", line(GOOD, b"product", b"Tonvira"), INVALID_CONTENT),
        ("seq 0", line(GOOD, b"seq", b"0"), INVALID_CONTENT),
        ("seq 0 then 7: the last counts", GOOD + b"seq=0\nseq=7\n", ACCEPTED),
        ("seq of 20 digits", line(GOOD, b"seq", b"1" * 20), MALFORMED),
        ("seq of 19 digits", line(GOOD, b"seq", b"9" * 19), ACCEPTED),
        ("size 0", line(GOOD, b"size", b"0"), INVALID_CONTENT),
        ("size over 50 MiB", line(GOOD, b"size", b"52428801"), MALFORMED),
        ("size 50 MiB", line(GOOD, b"size", b"52428800"), ACCEPTED),
        ("no msi", line(GOOD, b"msi", None), INVALID_CONTENT),
        ("upper-case sha256", line(GOOD, b"sha256", b"9F" * 32), INVALID_CONTENT),
        ("version component 65536", line(GOOD, b"version", b"1.65536"), INVALID_CONTENT),
        ("version of five fields", line(GOOD, b"version", b"1.5.0.0.0"), INVALID_CONTENT),
        ("min not a version", line(GOOD, b"min", b"1.4.x"), MALFORMED),
        ("min not a version and size 0", line(line(GOOD, b"min", b"x"), b"size", b"0"), INVALID_CONTENT),
        ("note with <, dropped", GOOD + b"note=<b>\n", ACCEPTED),
        ("13 notes", GOOD + b"note=n\n" * 12, ACCEPTED),
        ("unknown key, ignored", GOOD + b"mni=1.4\n", ACCEPTED),
    ]

    def test_outcomes_match_the_program(self):
        self.keygen("p1")
        key = tonvira_release.load_private(self.path("p1.pem"))
        public = [key.public_key()]
        for number, (name, text, expected) in enumerate(self.CASES):
            with self.subTest(name):
                self.assertEqual(manifest_rules.parse_manifest(text)[0], expected)
                document = self.write("case-%d" % number, tonvira_release.sign_document(key, text))
                self.assertEqual(tonvira_release.verify_document(self.read("case-%d" % number), public),
                                 expected == ACCEPTED)
                if NATIVE:
                    native = subprocess.run([NATIVE, "verify", "--key", self.path("p1.blob"), document],
                                            capture_output=True)
                    self.assertEqual(native.returncode, 0 if expected == ACCEPTED else 1, native.stdout)


if __name__ == "__main__":
    unittest.main()
