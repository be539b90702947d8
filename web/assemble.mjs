// Writes each program's page as one self-contained file: the template with the style,
// the compiled module (its WebAssembly inlined) and the page's script put in place.
// usage: node assemble.mjs MODULE.js OUTPUT_FOLDER
import { readFileSync, writeFileSync, renameSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const [modulePath, out] = process.argv.slice(2);
const here = dirname(fileURLToPath(import.meta.url));
const read = (name) => readFileSync(join(here, name), 'utf8');
// "</script" inside a script would end it early.
const inline = (js) => js.replace(/<\/script/gi, '<\\/script');

// Written beside and renamed over, so that a page is there whole or not at all.
function write(name, text) {
    const path = join(out, name);
    writeFileSync(path + '.part', text);
    renameSync(path + '.part', path);
}

const template = read('page.html');
const module = inline(readFileSync(modulePath, 'utf8'));
const script = inline(read('page.js'));
const style = read('page.css');
for (const [program, title] of [['pontel', 'Pontel'], ['dravik', 'Dravik']]) {
    const fill = { PROGRAM: program, TITLE: title, STYLE: style, MODULE: module, SCRIPT: script };
    write(program + '.html', template.replace(/\{\{(\w+)\}\}/g, (_, key) => fill[key]));
}
write('index.html', read('index.html'));
