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
// The script without its indentation and comment lines, which are a third of it, so that a
// page stays within 300 KB; line by line, so a text that spans lines would be changed.
function compact(js) {
    const lines = js.split('\n');
    if (lines.some((line) => (line.match(/`/g) ?? []).length % 2))
        throw new Error('page.js: a template literal spans lines, which compacting would change');
    return lines.map((line) => line.trimStart()).filter((line) => line && !line.startsWith('//')).join('\n');
}
const script = inline(compact(read('page.js')));
const style = read('page.css');
for (const [program, title] of [['pontel', 'Pontel'], ['dravik', 'Dravik']]) {
    const fill = { PROGRAM: program, TITLE: title, STYLE: style, MODULE: module, SCRIPT: script };
    write(program + '.html', template.replace(/\{\{(\w+)\}\}/g, (_, key) => fill[key]));
}
write('index.html', read('index.html'));
