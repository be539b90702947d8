// The few helpers the page's parts build their elements with.

// An element with its attributes, put at the end of parent where one is given.
export function element(tag, attributes = {}, parent = null) {
    const e = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes))
        e.setAttribute(name, value);
    if (parent)
        parent.appendChild(e);
    return e;
}

// At the window's own coordinates, which the style scales with the window.
export function place(e, [x, y, w, h]) {
    e.classList.add('placed');
    e.style.setProperty('--x', x);
    e.style.setProperty('--y', y);
    e.style.setProperty('--w', w);
    e.style.setProperty('--h', h);
}

// The program's modal message box: a curve's readout, or why a command failed.
export function showMessage(title, text) {
    document.getElementById('ReadoutTitle').textContent = title;
    document.getElementById('ReadoutText').textContent = text;
    document.getElementById('Readout').showModal();
}

// A text put only where it changed, so that a change relays out only what it touches.
export function setText(e, text) {
    if (e.textContent !== text)
        e.textContent = text;
}
