// The measurement panel: the program's table of the run's values, and of the pinned run's
// beside them, kept up to date while it is open. A figure a teacher's link holds back has a
// field for the student's prediction, until Reveal shows it.
import { element, setText } from './dom.mjs';

// checkItem is the menu's entry that shows whether the panel is open; revealed is told of a
// reveal.
export function measurementsPanel(page, checkItem, revealed = () => {}) {
    const panel = document.getElementById('MeasurePanel');
    const hint = document.getElementById('PredictionHint'), reveal = document.getElementById('Reveal');

    const head = panel.querySelector('thead tr'), body = panel.querySelector('tbody');
    // The table's shape (columns, row names and the rows held back) as last built, its cells
    // by row, and the prediction fields by row.
    let shape = '';
    let shown = -1;  // the lab's generation the panel was filled at
    let cells = [];
    let fields = new Map();

    function build(m) {
        // The rule's columns hold sentences, which wrap so that the table fits beside the window.
        const classOf = (c) => [c.right ? 'right' : '', c.key === 'rule' ? 'wrapped' : ''].join(' ').trim();
        head.replaceChildren(...m.columns.map((c) => {
            const th = element('th', { scope: 'col', class: classOf(c) });
            th.textContent = c.title;
            return th;
        }));
        const predictionColumn = m.columns.findIndex((c) => c.key === 'prediction');
        fields = new Map();
        for (const held of m.held) {
            // Its name and unit as a screen reader says them; the unit stands in it while empty.
            const field = element('input', { type: 'text', inputmode: 'decimal', id: `Prediction-${held.key}`,
                                             'aria-label': held.name, placeholder: held.unit });
            field.value = m.rows[held.row][predictionColumn];
            // Revealed, the prediction stands as it was marked.
            field.readOnly = !held.open;
            field.addEventListener('input', () => {
                page.predict(held.key, field.value);
                show();
            });
            fields.set(held.row, field);
        }
        cells = m.rows.map(() => []);
        body.replaceChildren(...m.rows.map((row, r) => {
            const tr = element('tr');
            row.forEach((text, i) => {
                const cell = element(i === 0 ? 'th' : 'td', i === 0 ? { scope: 'row' } : {}, tr);
                if (classOf(m.columns[i]))
                    cell.className = classOf(m.columns[i]);
                if (i === predictionColumn && fields.has(r))
                    cell.append(fields.get(r));
                else
                    cells[r].push([i, cell]);
            });
            return tr;
        }));
        hint.hidden = reveal.hidden = m.held.length === 0;
    }

    function show() {
        shown = page.generation();
        const m = JSON.parse(page.measurements());
        setText(document.getElementById('MeasureTitle'), m.title);
        setText(document.getElementById('MeasureSetting'), m.setting);
        const now = JSON.stringify([m.columns, m.rows.map((row) => row[0]), m.held]);
        if (now !== shape) {
            build(m);
            shape = now;
        }
        m.rows.forEach((row, r) => cells[r].forEach(([i, cell]) => {
            setText(cell, row[i]);
            cell.classList.toggle('wrapped', m.columns[i].key === 'rule' || (m.concealed[r] && i > 0 && row[i] !== ''));
            // The rule's cells say what it assumes, as the window's tooltip does.
            const tip = m.columns[i].key === 'rule' ? m.tips[r] : '';
            if (cell.title !== tip) {
                if (tip)
                    cell.title = tip;
                else
                    cell.removeAttribute('title');
            }
        }));
    }

    reveal.addEventListener('click', () => {
        page.reveal();
        show();
        revealed();
    });

    return {
        // After any change the values depend on, where the lab counted one; a hidden panel is
        // left to its next opening.
        refresh() {
            if (!panel.hidden && page.generation() !== shown)
                show();
        },
        toggle(open = panel.hidden) {
            panel.hidden = !open;
            checkItem.setAttribute('aria-checked', String(open));
            if (open)
                show();
        },
        // Its texts in the page's present language.
        label(texts) {
            setText(hint, texts.PredictionHint);
            setText(reveal, texts.Reveal);
        },
    };
}
