#!/usr/bin/env python3
"""Fills a manual page's synopsis and options from its command's --help, so that the page
states the same options, ranges and defaults as the command.

usage: manpage.py TEMPLATE OUTPUT COMMAND [ARG...]

The template's lines @SYNOPSIS@ and @OPTIONS@ become the usage and the options of
`COMMAND ARG... --help`: each option a tagged paragraph, its metavariable in italics."""
import re
import subprocess
import sys

INDENT = 20  # where the help's option texts start


def escape(text):
    """Text for troff: backslashes as \\e, and every hyphen of a word that opens with one (an
    option, a negative number) as a minus, which a terminal shows as the ASCII one to copy and
    no line breaks at."""
    text = text.replace('\\', '\\e')
    return re.sub(r'(?<![\w-])-[\w-]*', lambda m: m.group().replace('-', '\\-'), text)


def line_of(text):
    """A line of running text, kept from reading as a request where it starts as one."""
    return ('\\&' if text.startswith(('.', "'")) else '') + escape(text)


def tag(name):
    """An option's tag ("-h, --help", "--r1 OHM"): each option in bold, an upper-case
    metavariable in italics."""
    return ', '.join(' '.join(f'\\fI{escape(w)}\\fR' if w.isupper() else f'\\fB{escape(w)}\\fR'
                              for w in part.split(' ')) for part in name.split(', '))


def parse(help_text):
    """The usage's lines, and the options as (name, [text lines]) in order."""
    lines = help_text.rstrip('\n').split('\n')
    usage = []
    while lines and lines[0]:
        usage.append(lines.pop(0))
    options = []
    for line in lines:
        if line.startswith('  -'):
            name, _, text = line.strip().partition('  ')
            options.append((name, [text.strip()]))
        elif options and line.startswith(' ' * INDENT):
            options[-1][1].append(line.strip())
    return usage, options


def synopsis(usage):
    command, _, rest = usage[0].removeprefix('usage: ').partition(' ')
    words = ' '.join([rest] + [line.strip() for line in usage[1:]])
    return f'.ad l\n.B {command}\n{escape(words)}\n.ad'


def option_paragraphs(options):
    out = []
    for name, text in options:
        out.append('.TP')
        out.append(tag(name))
        # A text that ends its first line with a colon goes on as a list, an item a line
        # (the wider ranges).
        for k, line in enumerate(text):
            if k and text[0].endswith(':'):
                out.append('.br')
            out.append(line_of(line))
    return '\n'.join(out)


def main(argv):
    if len(argv) < 4:
        print(__doc__.strip().split('\n\n')[1], file=sys.stderr)
        return 2
    template, output, command = argv[1], argv[2], argv[3:]
    help_text = subprocess.run(command + ['--help'], check=True, capture_output=True, text=True).stdout
    usage, options = parse(help_text)
    with open(template, encoding='utf-8') as f:
        page = f.read()
    page = page.replace('@SYNOPSIS@\n', synopsis(usage) + '\n').replace('@OPTIONS@\n', option_paragraphs(options) + '\n')
    with open(output, 'w', encoding='utf-8') as f:
        f.write(page)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
