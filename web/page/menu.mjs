// The chart's context menu, built from the layout's commands, and the keys that name them.
import { element, setText } from './dom.mjs';

// A command by the name the script knows it by. The layout's ids follow the program's
// order, which may change; a name it lacks stops the page at start-up, not at a press.
export function commandNamed(layout, name) {
    const command = layout.commands.find((c) => c.name === name);
    if (!command)
        throw new Error(`the program's layout has no chart command named "${name}"`);
    return command;
}

// "F3", "Shift+F3", "Ctrl+Shift+C" as a test of a key event: a letter by its key's place, so
// that it works in any keyboard layout; any other key by its name.
export function shortcut(text) {
    const parts = text.split('+');
    const named = parts.pop();
    const key = { Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown' }[named] ?? named;
    const letter = /^[A-Z]$/.test(key);
    return (event) => event.ctrlKey === parts.includes('Ctrl') && event.shiftKey === parts.includes('Shift') &&
        event.altKey === parts.includes('Alt') && !event.metaKey &&
        (letter ? event.code === 'Key' + key : event.key === key);
}

// run carries out the command chosen and choose switches to the language chosen; a disabled
// entry is not chosen. The texts are label's, at the start and at a change of language.
export function chartMenu(layout, run, choose) {
    const menu = document.getElementById('ChartMenu');
    const entry = (attributes, parent, action) => {
        const e = element('button', { type: 'button', tabindex: '-1', ...attributes }, parent);
        e.append('');
        e.addEventListener('click', () => {
            if (e.getAttribute('aria-disabled') === 'true')
                return;
            close();
            action();
        });
        return e;
    };
    // By the command's id, in the menu's order.
    const items = new Map();
    for (const c of layout.commands) {
        if (c.separator)
            element('div', { role: 'separator' }, menu);
        const e = entry({ role: c.checkable ? 'menuitemcheckbox' : 'menuitem', id: c.name === 'Measurements' ? 'MeasureItem' : `Command${c.id}`,
                          'data-command': c.name }, menu, () => run(c));
        if (c.key) {
            e.setAttribute('aria-keyshortcuts', c.key.replace('Ctrl', 'Control'));
            element('span', { class: 'key', 'aria-hidden': 'true' }, e).textContent = c.key;
        }
        if (c.checkable)
            e.setAttribute('aria-checked', 'false');
        items.set(c.id, e);
    }
    const item = (name) => items.get(commandNamed(layout, name).id);

    // The languages, each by its own name under a title that is the same in every language,
    // so that a reader of none of the page's present texts finds them.
    element('div', { role: 'separator' }, menu);
    const languages = element('div', { id: 'LanguageMenu', role: 'group', 'aria-labelledby': 'LanguageTitle' }, menu);
    const languageTitle = element('div', { id: 'LanguageTitle', class: 'menu-title' }, languages);
    const languageItems = layout.languages.map((l) => {
        const e = entry({ role: 'menuitemradio', lang: l.code }, languages, () => choose(l.code));
        e.firstChild.data = l.name;
        return [l.code, e];
    });

    function label(layout) {
        menu.setAttribute('aria-label', layout.texts.ChartMenuName);
        for (const c of layout.commands)
            items.get(c.id).firstChild.data = c.text;
        setText(languageTitle, layout.texts.LanguageMenu);
        for (const [code, e] of languageItems)
            e.setAttribute('aria-checked', String(code === layout.lang));
    }
    label(layout);

    let returnFocus = null;
    function open(x, y) {
        menu.hidden = false;
        const box = menu.getBoundingClientRect();
        menu.style.left = Math.min(x, window.innerWidth - box.width) + 'px';
        menu.style.top = Math.min(y, window.innerHeight - box.height) + 'px';
        returnFocus = document.activeElement;
        item('Measurements').focus();
    }
    function close() {
        if (menu.hidden)
            return;
        menu.hidden = true;
        if (returnFocus && returnFocus !== document.body)
            returnFocus.focus();
    }

    menu.addEventListener('keydown', (event) => {
        const all = [...menu.querySelectorAll('[role^=menuitem]')];
        const at = all.indexOf(document.activeElement);
        const next = { ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: all.length - 1 }[event.key];
        if (next !== undefined) {
            event.preventDefault();
            all[(next + all.length) % all.length].focus();
        } else if (event.key === 'Escape' || event.key === 'Tab') {
            event.preventDefault();
            close();
        }
    });
    document.addEventListener('mousedown', (event) => {
        if (!menu.contains(event.target))
            close();
    });

    return {
        item,
        label,
        open,
        close,
        enabled: (command) => items.get(command.id).getAttribute('aria-disabled') !== 'true',
    };
}
