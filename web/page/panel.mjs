// The measurement panel: the program's table of the run's values, and of the pinned run's
// beside them, kept up to date while it is open.
import { element } from './dom.mjs';

// checkItem is the menu's entry that shows whether the panel is open.
export function measurementsPanel(page, checkItem) {
    const panel = document.getElementById('MeasurePanel');

    function show() {
        const m = JSON.parse(page.measurements());
        document.getElementById('MeasureTitle').textContent = m.title;
        document.getElementById('MeasureSetting').textContent = m.setting;
        const head = panel.querySelector('thead tr');
        head.replaceChildren(...m.columns.map((c) => {
            const th = element('th', { scope: 'col', class: c.right ? 'right' : '' });
            th.textContent = c.title;
            return th;
        }));
        panel.querySelector('tbody').replaceChildren(...m.rows.map((row) => {
            const tr = element('tr');
            row.forEach((text, i) => {
                const cell = element(i === 0 ? 'th' : 'td', i === 0 ? { scope: 'row' } : {}, tr);
                if (m.columns[i].right)
                    cell.className = 'right';
                cell.textContent = text;
            });
            return tr;
        }));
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
