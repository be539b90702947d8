// The audio trace: a chart's curve played as sound on its key, through Web Audio, one at a
// time. Nothing plays unasked: the audio context is made at the first key, which the browser
// counts as the user's own gesture.
let context = null;
let playing = null;  // {source, element}

// Stops the trace that plays, if any.
export function stopTrace() {
    if (!playing)
        return;
    const { source, element } = playing;
    playing = null;
    source.onended = null;
    source.stop();
    delete element.dataset.trace;
}

// Plays the samples samplesAt(rate) gives (a Float32Array) for `element`, which shows
// data-trace="playing" meanwhile; or, where it plays already, stops it.
export function toggleTrace(element, samplesAt) {
    const again = playing && playing.element === element;
    stopTrace();
    if (again)
        return;
    context ??= new AudioContext();
    const samples = samplesAt(context.sampleRate);
    if (!samples.length)
        return;
    const buffer = context.createBuffer(1, samples.length, context.sampleRate);
    buffer.copyToChannel(samples, 0);
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(context.destination);
    source.onended = () => {
        playing = null;
        delete element.dataset.trace;
    };
    context.resume();
    source.start();
    playing = { source, element };
    element.dataset.trace = 'playing';
}

export const tracePlaying = (element) => playing !== null && playing.element === element;

// The trace's own keys, by the key's place whatever the keyboard's layout: H plays or stops,
// 1 to 3 choose a curve (their index, 0 to 2).
export const isTraceKey = (event) => event.code === 'KeyH' && !event.shiftKey;
export const curveKey = (event) => {
    const match = /^(?:Digit|Numpad)([1-3])$/.exec(event.code);
    return match ? Number(match[1]) - 1 : null;
};
