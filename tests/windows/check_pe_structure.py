#!/usr/bin/env python3
"""Checks the PE structures of the Windows VST3 module: entry points, the
name its export table gives it, what it imports, its version resource and its
manifest.

The expected identity is that of the tests' shared header
(tests/support/ExpectedIdentity.h), never the build's own settings.

usage: check_pe_structure.py <module> <ExpectedIdentity.h> <folder of Wine's Windows DLLs>
"""
import os
import re
import sys
import unittest
import xml.etree.ElementTree as ElementTree

import pefile

MODULE, IDENTITY, SYSTEM_DLLS = sys.argv[1:4]
del sys.argv[1:4]

with open(IDENTITY, encoding="utf-8") as identity_file:
    identity = dict(re.findall(r'inline constexpr const char\* (\w+) = "([^"]*)";', identity_file.read()))
for name in ("expectedName", "expectedVendor", "expectedCopyright", "expectedVersion"):
    if name not in identity:
        sys.exit(f"{IDENTITY} does not define {name}")

pe = pefile.PE(MODULE)

RT_MANIFEST = 24
DLL_MANIFEST_ID = 2
MINGW_RUNTIME_PREFIXES = ("libgcc", "libstdc++", "libwinpthread", "libssp", "libgomp", "libatomic")


def decode(value):
    return value.decode("ascii") if isinstance(value, bytes) else value


class EntryPoints(unittest.TestCase):
    def test_exports_exactly_the_vst3_entry_points(self):
        names = sorted(decode(symbol.name) for symbol in pe.DIRECTORY_ENTRY_EXPORT.symbols)
        self.assertEqual(names, ["ExitDll", "GetPluginFactory", "InitDll"])

    def test_export_table_names_the_module_as_a_dll(self):
        name = decode(pe.get_string_at_rva(pe.DIRECTORY_ENTRY_EXPORT.struct.Name))
        self.assertEqual(name, identity["expectedName"] + ".dll")

    def test_is_a_64_bit_dll(self):
        self.assertEqual(pe.FILE_HEADER.Machine, pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"])
        self.assertTrue(pe.is_dll())


class Imports(unittest.TestCase):
    def test_imports_only_windows_system_dlls(self):
        imported = [decode(entry.dll) for entry in pe.DIRECTORY_ENTRY_IMPORT]
        self.assertTrue(imported)
        for dll in imported:
            with self.subTest(dll=dll):
                self.assertFalse(dll.lower().startswith(MINGW_RUNTIME_PREFIXES), "MinGW runtime DLL")
                # Wine provides every Windows system DLL; a DLL it lacks is no system DLL.
                self.assertTrue(os.path.exists(os.path.join(SYSTEM_DLLS, dll.lower())), "not a Windows system DLL")


class VersionResource(unittest.TestCase):
    def setUp(self):
        self.assertTrue(hasattr(pe, "VS_FIXEDFILEINFO"), "no version resource")
        self.fixed = pe.VS_FIXEDFILEINFO[0]
        self.file_info = {decode(info.Key): info for info in pe.FileInfo[0]}

    def test_fixed_part(self):
        major, minor, patch = (int(part) for part in identity["expectedVersion"].split("."))
        self.assertEqual((self.fixed.FileVersionMS, self.fixed.FileVersionLS), ((major << 16) | minor, patch << 16))
        self.assertEqual((self.fixed.ProductVersionMS, self.fixed.ProductVersionLS), (0, 0))
        self.assertEqual((self.fixed.FileFlags, self.fixed.FileOS, self.fixed.FileType), (0, 0, 0))

    def test_string_table_entries_in_order(self):
        tables = self.file_info["StringFileInfo"].StringTable
        self.assertEqual([decode(table.LangID).upper() for table in tables], ["040904E4"])
        entries = [(decode(key), decode(value)) for key, value in tables[0].entries.items()]
        self.assertEqual(entries, [
            ("CompanyName", identity["expectedVendor"]),
            ("LegalCopyright", identity["expectedCopyright"]),
            ("FileDescription", identity["expectedName"]),
            ("FileVersion", identity["expectedVersion"]),
            ("ProductName", identity["expectedName"]),
            ("ProductVersion", identity["expectedVersion"]),
        ])

    def test_translation_is_us_english_windows_latin_1(self):
        variables = self.file_info["VarFileInfo"].Var
        self.assertEqual(len(variables), 1)
        self.assertEqual({decode(k): decode(v) for k, v in variables[0].entry.items()},
                         {"Translation": "0x0409 0x04e4"})


class Manifest(unittest.TestCase):
    NAMESPACES = {"v1": "urn:schemas-microsoft-com:asm.v1", "v3": "urn:schemas-microsoft-com:asm.v3"}

    def manifest(self):
        for resource_type in pe.DIRECTORY_ENTRY_RESOURCE.entries:
            if resource_type.id != RT_MANIFEST:
                continue
            self.assertEqual([entry.id for entry in resource_type.directory.entries], [DLL_MANIFEST_ID])
            data = resource_type.directory.entries[0].directory.entries[0].data.struct
            return ElementTree.fromstring(pe.get_data(data.OffsetToData, data.Size))
        self.fail("no manifest resource")

    def test_runs_as_invoker_without_ui_access(self):
        levels = self.manifest().findall(".//v3:requestedExecutionLevel", self.NAMESPACES)
        self.assertEqual([(e.get("level"), e.get("uiAccess")) for e in levels], [("asInvoker", "false")])

    def test_depends_on_common_controls_6(self):
        identities = self.manifest().findall(".//v1:dependentAssembly/v1:assemblyIdentity", self.NAMESPACES)
        self.assertEqual([(e.get("name"), e.get("version")) for e in identities],
                         [("Microsoft.Windows.Common-Controls", "6.0.0.0")])


if __name__ == "__main__":
    unittest.main(verbosity=2)
