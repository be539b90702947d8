#!/usr/bin/env python3
"""The texts' catalogue: the real one is whole, every fault a translator can make is caught
with the key named, every key the page's script reads exists, and English has no Cyrillic."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOL = os.path.join(ROOT, 'tools', 'catalogue.py')
PO = os.path.join(ROOT, 'po')
sys.path.insert(0, os.path.join(ROOT, 'tools'))
import catalogue  # noqa: E402

HEADER = 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n'
SOURCE = HEADER + '''
msgctxt "Title"
msgid "Модель выпрямителя"
msgstr ""

msgctxt "SaveFailed"
msgid "Не удалось сохранить файл «{1}»: {2}"
msgstr ""
'''
GOOD = HEADER + '''
msgctxt "Title"
msgid "Модель выпрямителя"
msgstr "Rectifier model"

msgctxt "SaveFailed"
msgid "Не удалось сохранить файл «{1}»: {2}"
msgstr "Could not save “{1}”: {2}"
'''


def check(files):
    with tempfile.TemporaryDirectory() as folder:
        for name, text in files.items():
            with open(os.path.join(folder, name), 'w', encoding='utf-8') as f:
                f.write(text)
        done = subprocess.run([sys.executable, TOOL, 'check', folder], capture_output=True, text=True)
        return done.returncode, done.stderr


class Faults(unittest.TestCase):
    def test_a_whole_translation_passes(self):
        self.assertEqual(check({'rectifier.pot': SOURCE, 'de.po': GOOD}), (0, ''))

    def test_each_fault_is_named(self):
        cases = [
            ('a text missing', GOOD.split('\nmsgctxt "SaveFailed"')[0], 'SaveFailed is missing'),
            ('an empty translation', GOOD.replace('msgstr "Rectifier model"', 'msgstr ""'), 'Title is not translated'),
            ('a fuzzy one', GOOD.replace('msgctxt "Title"', '#, fuzzy\nmsgctxt "Title"'), 'Title is not translated'),
            ('a placeholder lost', GOOD.replace('“{1}”: {2}', '“{1}”'), 'SaveFailed has placeholders'),
            ('a placeholder renumbered', GOOD.replace('“{1}”: {2}', '“{1}”: {3}'), 'SaveFailed has placeholders'),
            ('a number format added', GOOD.replace('Rectifier model', 'Rectifier %d'), 'Title has placeholders'),
            ('an older source', GOOD.replace('msgid "Модель выпрямителя"', 'msgid "Модель"'), 'Title translates an older'),
            ('a key not in the source', GOOD + '\nmsgctxt "Extra"\nmsgid "x"\nmsgstr "y"\n', 'Extra is not in'),
        ]
        for what, translation, fault in cases:
            with self.subTest(what):
                status, errors = check({'rectifier.pot': SOURCE, 'de.po': translation})
                self.assertEqual(status, 1)
                self.assertIn(fault, errors)
                self.assertRegex(errors, r'^de\.po(:\d+)?: ')

    def test_a_source_fault_is_named(self):
        status, errors = check({'rectifier.pot': SOURCE + '\nmsgctxt "Title"\nmsgid "Другое"\nmsgstr ""\n'})
        self.assertEqual(status, 1)
        self.assertIn('the key Title comes twice', errors)


class RealCatalogue(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.source, cls.languages, faults = catalogue.load(PO)
        assert not faults, faults

    def test_it_passes_its_own_check(self):
        self.assertEqual(subprocess.run([sys.executable, TOOL, 'check', PO]).returncode, 0)

    def test_every_key_the_page_reads_exists(self):
        scripts = os.path.join(ROOT, 'web', 'page')
        for name in sorted(os.listdir(scripts)):
            with open(os.path.join(scripts, name), encoding='utf-8') as f:
                used = set(re.findall(r'\btexts\.([A-Z]\w*)', f.read()))
            with self.subTest(name):
                self.assertFalse(used - set(self.source), f'{name} reads keys the catalogue lacks')

    def test_no_cyrillic_in_a_language_without_it(self):
        # The language menu is named alike in every language, and each language in itself.
        allowed = {'LanguageMenu'}
        for code, texts in self.languages.items():
            if code == 'ru':
                continue
            for key, text in texts.items():
                with self.subTest(language=code, key=key):
                    if key not in allowed:
                        self.assertNotRegex(text, '[\u0400-\u04ff]')


if __name__ == '__main__':
    unittest.main()
