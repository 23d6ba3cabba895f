// The game's sound through Web Audio: an AudioWorklet (sound-worklet.js)
// plays the blocks that the program's mixer renders (korrandel_render) and
// that the page posts to it as it asks for them. Silent until the first key
// or tap, as browsers ask. A page served from an origin that is not secure
// (plain HTTP from another machine) has no AudioWorklet: there the old
// ScriptProcessorNode plays the same blocks, so that the game is not mute.
"use strict";

const KorrandelSound = (() => {
  const kBlock = 1024;  // samples a block

  // The mixer's next block, a copy of its own, or zeros with no program.
  function render(length) {
    const block = new Float32Array(length);
    if (typeof Module === "undefined" || typeof Module._korrandel_render !== "function") return block;
    const at = Module._korrandel_render(length);
    if (at !== 0) block.set(new Float32Array(Module.HEAPF32.buffer, at, length));
    return block;
  }

  function byWorklet(page, audio) {
    audio.audioWorklet.addModule("sound-worklet.js").then(() => {
      const node = new AudioWorkletNode(audio, "korrandel-sound",
        { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1] });
      node.port.onmessage = (event) => {
        if (event.data.need) {
          const block = render(kBlock);
          ++page.soundBlocks;
          node.port.postMessage(block, [block.buffer]);
        } else if (event.data.played !== undefined) {
          page.soundPlayed = event.data.played;
          page.loudest = Math.max(page.loudest, event.data.loudest);
        }
      };
      node.connect(audio.destination);
      page.soundNode = node;
      page.soundWay = "worklet";
    }).catch(() => byScriptProcessor(page, audio));
  }

  function byScriptProcessor(page, audio) {
    const node = audio.createScriptProcessor(kBlock, 0, 1);
    node.onaudioprocess = (event) => {
      const out = event.outputBuffer.getChannelData(0);
      out.set(render(out.length));
      ++page.soundBlocks;
      page.soundPlayed = page.soundBlocks;
      for (const sample of out) page.loudest = Math.max(page.loudest, Math.abs(sample));
    };
    node.connect(audio.destination);
    page.soundNode = node;
    page.soundWay = "script-processor";
  }

  return {
    // Opens the page's audio and returns its rate, 0 with none.
    start(page) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return 0;
      try {
        page.audio = new Context();
      } catch (error) {
        return 0;
      }
      if (page.audio.audioWorklet) byWorklet(page, page.audio);
      else byScriptProcessor(page, page.audio);
      return page.audio.sampleRate;
    },
  };
})();
window.KorrandelSound = KorrandelSound;
