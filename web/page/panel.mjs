// The measurement panel: the program's table of the run's values, and of the pinned run's
// beside them, kept up to date while it is open.
import { element, setText } from './dom.mjs';

// checkItem is the menu's entry that shows whether the panel is open.
export function measurementsPanel(page, checkItem) {
    const panel = document.getElementById('MeasurePanel');

    const head = panel.querySelector('thead tr'), body = panel.querySelector('tbody');
    // The table's shape (columns and row names) as last built, and its cells by row.
    let shape = '';
    let cells = [];

    function build(m) {
        head.replaceChildren(...m.columns.map((c) => {
            const th = element('th', { scope: 'col', class: c.right ? 'right' : '' });
            th.textContent = c.title;
            return th;
        }));
        cells = m.rows.map(() => []);
        body.replaceChildren(...m.rows.map((row, r) => {
            const tr = element('tr');
            row.forEach((text, i) => {
                const cell = element(i === 0 ? 'th' : 'td', i === 0 ? { scope: 'row' } : {}, tr);
                if (m.columns[i].right)
                    cell.className = 'right';
                cells[r].push(cell);
            });
            return tr;
        }));
    }

    function show() {
        const m = JSON.parse(page.measurements());
        setText(document.getElementById('MeasureTitle'), m.title);
        setText(document.getElementById('MeasureSetting'), m.setting);
        const now = JSON.stringify([m.columns, m.rows.map((row) => row[0])]);
        if (now !== shape) {
            build(m);
            shape = now;
        }
        m.rows.forEach((row, r) => row.forEach((text, i) => setText(cells[r][i], text)));
    }

    return {
        // After any change the values depend on; a hidden panel is left to its next opening.
        refresh() {
            if (!panel.hidden)
                show();
        },
        toggle(open = panel.hidden) {
            panel.hidden = !open;
            checkItem.setAttribute('aria-checked', String(open));
            if (open)
                show();
        },
    };
}
