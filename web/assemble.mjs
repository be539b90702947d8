// Writes each program's page as one self-contained file: the template with the style, the
// compiled module, its WebAssembly gzipped, and the page's script put in place; and the index
// linking them. The texts the HTML holds itself come from the catalogue (tools/catalogue.py).
// usage: node assemble.mjs MODULE.js MODULE.wasm CATALOGUE.json OUTPUT_FOLDER NAME=TITLE...
// with a NAME=TITLE for each program (RECTIFIER_PROGRAMS in the top CMakeLists.txt).
import { readFileSync, writeFileSync, renameSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { constants, gzipSync } from 'node:zlib';

const [modulePath, wasmPath, cataloguePath, out, ...programArgs] = process.argv.slice(2);
const programs = programArgs.map((arg) => arg.split('='));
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

// A script without its indentation and comment lines, which are a third of it, so that a
// page stays within 300 KB; line by line, so a text that spans lines would be changed.
function compact(js, file) {
    const lines = js.split('\n');
    if (lines.some((line) => (line.match(/`/g) ?? []).length % 2))
        throw new Error(`${file}: a template literal spans lines, which compacting would change`);
    return lines.map((line) => line.trimStart()).filter((line) => line && !line.startsWith('//')).join('\n');
}

// A module's own code, the names it declares at its top level and exports, and what it
// imports from which sibling. Only the forms the page's modules use: one-line named imports,
// top-level declarations of one name or a flat destructuring, exported or not; anything else
// is refused rather than passed on half understood.
function parseModule(file) {
    const imports = [];
    const declared = [];
    const exported = [];
    const lines = read(file).split('\n').map((line) => {
        const from = line.match(/^import\s*\{([^}]*)\}\s*from\s*'\.\/([\w-]+\.mjs)';$/);
        if (from) {
            imports.push({ file: join(dirname(file), from[2]), names: from[1].split(',').map((n) => n.trim()).filter(Boolean) });
            return '';
        }
        const declaration = line.match(/^(export\s+)?(?:(?:async\s+)?function\*?|class|const|let|var)\s*(?:([\w$]+)|[[{]([^[\]{}]*)[\]}]\s*=)/);
        if (!declaration) {
            if (/^(import|export|async|function|class|const|let|var)\b/.test(line))
                throw new Error(`${file}: a form the page's assembly does not know: ${line}`);
            return line;
        }
        const names = declaration[2] ? [declaration[2]]
            : declaration[3].split(',').map((p) => p.split(':').pop().split('=')[0].replace('...', '').trim()).filter(Boolean);
        declared.push(...names);
        if (declaration[1])
            exported.push(...names);
        return line.replace(/^export\s+/, '');
    });
    return { body: lines.join('\n'), imports, declared, exported };
}

// The page's modules as one plain script, since a browser loads no module beside a file
// opened from disk: from the entry down its imports, each module after those it imports
// from, all in the script's one async function. Their top-level names share that scope, so
// two modules declaring the same name is an error here rather than a quiet override there.
function bundle(entry) {
    const modules = new Map();  // by file, in the order they run
    const owners = new Map();   // a top-level name's module
    const visit = (file, chain) => {
        if (chain.includes(file))
            throw new Error(`page modules import each other in a circle: ${[...chain, file].join(' → ')}`);
        if (modules.has(file))
            return;
        const parsed = parseModule(file);
        for (const i of parsed.imports) {
            visit(i.file, [...chain, file]);
            const missing = i.names.filter((n) => !modules.get(i.file).exported.includes(n));
            if (missing.length)
                throw new Error(`${file}: ${i.file} exports no ${missing.join(', ')}`);
        }
        for (const name of parsed.declared) {
            if (owners.has(name))
                throw new Error(`${file} and ${owners.get(name)} both declare ${name}, which the page's one script cannot tell apart`);
            owners.set(name, file);
        }
        modules.set(file, parsed);
    };
    visit(entry, []);
    const bodies = [...modules].map(([file, { body }]) => compact(body, file));
    return `'use strict';\n(async () => {\n${bodies.join('\n')}\n})();`;
}

// The catalogue's texts by language, the source language first: what a reader without script
// gets, and what a page says before its script has chosen a language.
const catalogue = JSON.parse(readFileSync(cataloguePath, 'utf8'));
const [sourceLang] = Object.keys(catalogue);
const escape = (text) => text.replace(/[&<>"]/g, (c) => `&#${c.charCodeAt(0)};`);
// {{NAME}} takes values[NAME], {{text:Key}} the catalogue's text of Key in the source language;
// a name neither has is an error here rather than a hole in the page.
const fillIn = (template, values) => template.replace(/\{\{(text:)?(\w+)\}\}/g, (whole, text, key) => {
    const value = text ? catalogue[sourceLang][key] : values[key];
    if (value === undefined)
        throw new Error(`${whole} is in a template, but not in ${text ? 'the catalogue' : 'the assembly'}`);
    return text ? escape(value) : value;
});

const template = read('page.html');
const module = inline(readFileSync(modulePath, 'utf8'));
// Gzip, which the browser unpacks itself, halves the WebAssembly; base64, which has no sign
// that could end the element holding it, puts a third of that back.
const wasm = gzipSync(readFileSync(wasmPath), { level: constants.Z_BEST_COMPRESSION }).toString('base64');
const script = inline(bundle('page/boot.mjs'));
const style = read('page.css');
for (const [program, title] of programs) {
    const values = { LANG: sourceLang, PROGRAM: program, TITLE: title, STYLE: style, MODULE: module, WASM: wasm, SCRIPT: script };
    write(program + '.html', fillIn(template, values));
}

// The index carries the texts it shows (its elements' data-text) in every language, for its
// script to choose from: a few lines, where the pages have the whole catalogue in their module.
// Each program's line: its summary is the catalogue's <Title>Summary, which a program new to
// the catalogue goes without until it has one.
const programLines = programs.map(([program, title]) => {
    const summary = `${title}Summary`;
    if (!(summary in catalogue[sourceLang]))
        console.warn(`assemble.mjs: the catalogue has no ${summary}; the index lists ${program} without one`);
    return `<li><a href="${program}.html">${title}</a>` +
        (summary in catalogue[sourceLang] ? `: <span data-text="${summary}">{{text:${summary}}}</span>` : '') + '</li>';
});
const index = read('index.html').replace('{{PROGRAMS}}', programLines.join('\n'));
const indexKeys = [...new Set([...index.matchAll(/data-text="(\w+)"/g)].map((m) => m[1]))];
const indexTexts = Object.fromEntries(Object.entries(catalogue).map(([lang, texts]) =>
    [lang, Object.fromEntries(indexKeys.map((key) => [key, texts[key]]))]));
write('index.html', fillIn(index, { LANG: sourceLang, TEXTS: inline(JSON.stringify(indexTexts)) }));
