/*
 * Generates the factory program sets. A series is a list of bank themes, each theme is a list of
 * archetype categories that split a bank's slots into equal runs, and each slot becomes a program
 * built from the default template with the archetype's settings jittered by a Random seeded from
 * the series number, so a series always comes out the same. NameMaker keeps names unique across a
 * series. appendRecord stores each program as a trimmed program dump or a whole edit-buffer dump,
 * and buildSeries joins every bank's records and then a name table for the first bank.
 * buildStartUpBankImages reslices series 0 into one AutoBank image per bank.
 */
#include "FactoryDesign.h"
#include "model/AutoBank.h"

#include "codec/PackedProgram.h"
#include "codec/SysexMessages.h"
#include "model/VrelOrvBanks.h"

namespace FactoryDesign
{
namespace
{
    namespace Category
    {
        // Values are written as-is into the program's category field. They run 1 to 20 in order
        // and resume at 22, so no category takes 21.
        enum
        {
            piano = 1, organs, strings, clav, pads, softLead, brightLead, resLead, sync, brass, horn,
            instruments, evolution, motion, interval, synth, vox, bells, sequence, percussion,
            classic = 22, generic, harmonics, ring, noise, softBass, brightBass, resBass, subBass, soundFx
        };
    }

    // The wave knobs sweep their shapes continuously; these are the points the design starts from.
    enum Wave { triangle = 0, sawtooth = 96, square = 176, pulse = 232 };

    // Where the modulation wheel acts, by the positions of its destination switch.
    enum WheelTarget { wheelToLfo = 2, wheelToWave, wheelToFilter, wheelToOsc3 };

    // The bipolar knobs (oscillator 2 and 3 frequency, filter spacing, filter envelope amount) rest here.
    constexpr int centre = 128;

    // Bits are combined with | in the table and each is tested with & in makeProgram. One flag can
    // drive several switches.
    enum Flags
    {
        // No bits set, so every flag-driven switch is written off.
        plain         = 0,
        syncOsc2      = 1 << 0,   // oscillator 2 hard-synced to oscillator 1
        fmFromOsc3    = 1 << 1,   // oscillator 3 modulates oscillator 1's frequency
        osc3AsLfo     = 1 << 2,   // oscillator 3 in its low range, free of the keyboard
        highPass      = 1 << 3,   // high-pass into low-pass instead of two low-passes
        legato        = 1 << 4    // last-key priority, glide only between bound notes
    };

    // Settings for one oscillator before jitter. The footage is stored unchanged, while the wave
    // and level are varied.
    struct Oscillator
    {
        // A level of 0 also writes the level knob as 0, with no jitter, so an unused oscillator
        // stays fully silent.
        int footage, wave, level;   // a level of 0 switches the oscillator off
        // Added to the centre value for the frequency knobs of oscillators 2 and 3. makeProgram
        // asserts that oscillator 1's detune is 0.
        int detune;                 // offset from the centre; oscillator 1 is the reference and keeps 0
    };

    // The cutoff and the envelope amount share one random brightness offset per program. The
    // spacing is written without jitter.
    struct Filter
    {
        int cutoff, resonance;
        int envAmount;              // offset from the centre, negative for an inverted sweep
        int keyTracking;
        int spacing;                // offset from the centre
    };

    // Written into four consecutive parameters starting at the attack index, each moved by
    // varyStage.
    struct Envelope { int attack, decay, sustain, release; };

    struct Modulation
    {
        int lfoRate;
        WheelTarget wheelTarget;
        int wheelAmount;
        // glide 0 also writes the glide knob as 0 without jitter.
        int glide;                  // 0 switches glide off
    };

    /** A kind of sound: its category, the words its program names are made of and its key settings. */
    struct Archetype
    {
        int category;
        // Split on commas into the noun list. NameMaker cycles through every noun before moving to
        // the next adjective.
        const char* nouns;          // comma-separated
        const char* adjectives;     // comma-separated
        Oscillator osc1, osc2, osc3;
        int noise;
        Filter filter;
        Envelope filterEnv, volumeEnv;
        Modulation modulation;
        int flags;
    };

    // Each category appears exactly once here, and archetypeOf returns the first match. Entries
    // are in the field order of Archetype: three oscillators, noise, filter, filter envelope,
    // volume envelope, modulation, then flags.
    const Archetype archetypes[] = {
        // Basses: the lowest footage, quick filter envelopes, short releases.
        { Category::subBass, "Sub Bass,Sub,Low End", "Deep,Heavy,Solid,Pure,Dark,Huge,Floor,Round,Massive,Dense",
          { foot8, triangle, 235, 0 }, { foot8, square, 110, 0 }, { foot8, triangle, 0, 0 }, 0,
          { 55, 5, 25, 110, 0 }, { 0, 60, 40, 30 }, { 0, 90, 235, 28 }, { 90, wheelToFilter, 70, 0 }, plain },
        { Category::softBass, "Bass,Low Bass,Pluck Bass", "Warm,Soft,Mellow,Round,Smooth,Velvet,Gentle,Woody,Muted,Dark",
          { foot8, sawtooth, 200, 0 }, { foot8, triangle, 170, 3 }, { foot8, triangle, 0, 0 }, 0,
          { 70, 20, 45, 160, 0 }, { 0, 90, 60, 40 }, { 0, 110, 210, 35 }, { 100, wheelToFilter, 90, 0 }, plain },
        { Category::brightBass, "Bass,Pick Bass,Synth Bass", "Bright,Punchy,Snappy,Hard,Edgy,Biting,Crisp,Driving,Fat,Raw",
          { foot8, sawtooth, 220, 0 }, { foot8, sawtooth, 200, 5 }, { foot8, pulse, 120, -4 }, 0,
          { 115, 40, 85, 170, 0 }, { 0, 70, 70, 30 }, { 0, 120, 190, 30 }, { 110, wheelToFilter, 110, 0 }, plain },
        { Category::resBass, "Bass,Acid Line,Wah Bass", "Wet,Rubber,Liquid,Elastic,Bouncy,Sharp,Twisted,Tight,Hot,Squashy",
          { foot8, sawtooth, 230, 0 }, { foot8, square, 140, 2 }, { foot8, triangle, 0, 0 }, 0,
          { 50, 185, 100, 150, 0 }, { 0, 48, 25, 25 }, { 0, 70, 200, 25 }, { 120, wheelToFilter, 130, 30 }, legato },

        // Leads: brighter footages, vibrato on the wheel, glide between bound notes.
        { Category::softLead, "Lead,Solo,Whistle", "Soft,Sweet,Singing,Airy,Gentle,Smooth,Floating,Tender,Mellow,Hollow",
          { foot8, triangle, 210, 0 }, { foot4, square, 120, 2 }, { foot8, triangle, 0, 0 }, 0,
          { 125, 35, 40, 220, 0 }, { 15, 120, 140, 70 }, { 18, 110, 220, 70 }, { 130, wheelToLfo, 150, 55 }, legato },
        { Category::brightLead, "Lead,Solo,Screamer", "Bright,Cutting,Hot,Loud,Blazing,Sharp,Piercing,Shiny,Wild,Fierce",
          { foot8, sawtooth, 230, 0 }, { foot8, sawtooth, 210, 6 }, { foot4, square, 150, -5 }, 0,
          { 175, 60, 70, 240, 0 }, { 0, 110, 150, 60 }, { 0, 120, 225, 60 }, { 140, wheelToLfo, 160, 40 }, legato },
        { Category::resLead, "Lead,Whine,Solo", "Resonant,Nasal,Peaky,Reedy,Glassy,Squealing,Keen,Tense,Tight,Zinging",
          { foot8, sawtooth, 220, 0 }, { foot4, pulse, 120, 3 }, { foot8, triangle, 0, 0 }, 0,
          { 85, 200, 90, 230, 0 }, { 5, 130, 90, 60 }, { 0, 110, 220, 60 }, { 135, wheelToLfo, 150, 45 }, legato },
        { Category::sync, "Sync Lead,Sync,Edge", "Tearing,Ripping,Screaming,Hard,Metal,Chrome,Searing,Biting,Razor,Steel",
          { foot8, sawtooth, 60, 0 }, { foot8, sawtooth, 230, 45 }, { foot8, square, 100, 0 }, 0,
          { 190, 30, 60, 230, 0 }, { 0, 120, 150, 60 }, { 0, 110, 225, 55 }, { 140, wheelToLfo, 150, 30 }, syncOsc2 | legato },
        { Category::classic, "Mono,Three Osc,Solo Synth", "Classic,Vintage,Seventies,Fat,Heavy,Famous,Old School,Warm,Dirty,Golden",
          { foot8, sawtooth, 220, 0 }, { foot8, sawtooth, 210, 4 }, { foot8, square, 200, -4 }, 0,
          { 100, 80, 80, 220, 0 }, { 0, 110, 120, 60 }, { 0, 110, 225, 60 }, { 130, wheelToLfo, 140, 35 }, legato },
        { Category::interval, "Fifths,Octaves,Stack", "Open,Parallel,Stacked,Hollow,Power,Wide,Bright,Layered,Twin,Triple",
          { foot8, sawtooth, 210, 0 }, { foot4, sawtooth, 180, 0 }, { foot2, square, 120, 0 }, 0,
          { 130, 50, 60, 220, 0 }, { 0, 120, 130, 60 }, { 0, 120, 220, 60 }, { 130, wheelToLfo, 120, 20 }, legato },
        { Category::instruments, "Flute,Oboe,Clarinet", "Wooden,Breathy,Pastoral,Solo,Folk,Reed,Evening,Chamber,Soft,Alpine",
          { foot4, triangle, 200, 0 }, { foot4, square, 80, 2 }, { foot8, triangle, 0, 0 }, 50,
          { 120, 25, 35, 220, 0 }, { 35, 120, 150, 60 }, { 35, 100, 220, 55 }, { 145, wheelToLfo, 140, 20 }, legato },

        // Pads and strings: slow attacks and long releases.
        { Category::pads, "Pad,Haze,Cloud", "Warm,Wide,Lush,Soft,Dreamy,Silky,Slow,Velvet,Distant,Hazy",
          { foot8, sawtooth, 190, 0 }, { foot8, sawtooth, 190, 7 }, { foot4, triangle, 120, -6 }, 0,
          { 105, 40, 45, 190, 0 }, { 150, 200, 150, 200 }, { 170, 200, 230, 210 }, { 70, wheelToFilter, 120, 0 }, plain },
        { Category::strings, "Strings,Ensemble,Violins", "Silk,Analog,Sweeping,Slow,Bowed,Chamber,Grand,Lush,Glass,Golden",
          { foot8, sawtooth, 200, 0 }, { foot8, sawtooth, 200, 9 }, { foot4, sawtooth, 110, -8 }, 0,
          { 150, 20, 25, 210, 20 }, { 110, 180, 180, 170 }, { 110, 180, 235, 170 }, { 150, wheelToLfo, 110, 0 }, highPass },
        { Category::evolution, "Evolver,Drift,Tide", "Slow,Rising,Morphing,Deep,Shifting,Endless,Growing,Dark,Ocean,Cosmic",
          { foot8, sawtooth, 190, 0 }, { foot4, square, 150, 6 }, { foot8, triangle, 130, -9 }, 0,
          { 60, 120, 90, 180, 0 }, { 230, 240, 120, 230 }, { 150, 220, 220, 230 }, { 40, wheelToFilter, 160, 0 }, plain },
        { Category::vox, "Voice,Choir,Vowel", "Human,Breathy,Dark,Ghost,Angel,Hollow,Formant,Distant,Soft,Mystic",
          { foot8, pulse, 200, 0 }, { foot8, pulse, 180, 5 }, { foot8, triangle, 0, 0 }, 30,
          { 110, 140, 30, 200, 60 }, { 90, 170, 170, 140 }, { 100, 170, 225, 140 }, { 150, wheelToLfo, 150, 0 }, highPass },
        { Category::harmonics, "Harmonics,Overtones,Partials", "Rich,Bright,Glassy,Airy,Chrome,Sparkling,Crystal,Shining,Ringing,Upper",
          { foot8, square, 200, 0 }, { foot2, sawtooth, 190, 20 }, { foot1, triangle, 130, 0 }, 0,
          { 160, 90, 50, 230, 0 }, { 20, 150, 130, 100 }, { 10, 150, 220, 100 }, { 110, wheelToWave, 150, 0 }, syncOsc2 },

        // Brass, keys and organs.
        { Category::brass, "Brass,Stab,Fanfare", "Bold,Punchy,Royal,Big,Brassy,Proud,Golden,Blaring,Wide,Heroic",
          { foot8, sawtooth, 220, 0 }, { foot8, sawtooth, 210, 5 }, { foot8, sawtooth, 120, -4 }, 0,
          { 80, 30, 100, 200, 0 }, { 40, 110, 140, 60 }, { 25, 100, 220, 60 }, { 130, wheelToLfo, 120, 0 }, plain },
        { Category::horn, "Horn,French Horn,Tuba", "Mellow,Distant,Round,Dark,Noble,Muted,Soft,Hall,Warm,Valley",
          { foot8, square, 210, 0 }, { foot8, triangle, 160, 3 }, { foot8, triangle, 0, 0 }, 0,
          { 65, 20, 70, 170, 0 }, { 60, 130, 120, 70 }, { 45, 110, 215, 70 }, { 120, wheelToLfo, 100, 0 }, plain },
        { Category::organs, "Organ,Drawbars,Combo", "Church,Jazz,Gospel,Rock,Theatre,Click,Full,Pipe,Percussive,Bright",
          { foot8, triangle, 200, 0 }, { foot4, triangle, 170, 0 }, { foot2, square, 120, 0 }, 0,
          { 200, 0, 0, 255, 0 }, { 0, 0, 255, 20 }, { 0, 0, 255, 22 }, { 160, wheelToLfo, 100, 0 }, plain },
        { Category::piano, "Piano,E-Piano,Keys", "Electric,Tine,Soft,Bright,Mellow,Studio,Stage,Vintage,Felt,Warm",
          { foot8, triangle, 220, 0 }, { foot4, square, 90, 2 }, { foot8, triangle, 0, 0 }, 0,
          { 90, 15, 80, 230, 0 }, { 0, 150, 20, 90 }, { 0, 170, 0, 100 }, { 120, wheelToLfo, 80, 0 }, plain },
        { Category::clav, "Clav,Pluck,Funk Clav", "Funky,Tight,Snappy,Nasal,Bright,Wah,Chicken,Dry,Plucked,Short",
          { foot8, pulse, 220, 0 }, { foot4, pulse, 110, 2 }, { foot8, triangle, 0, 0 }, 0,
          { 100, 60, 90, 240, 30 }, { 0, 60, 30, 25 }, { 0, 75, 0, 25 }, { 120, wheelToFilter, 120, 0 }, highPass },
        { Category::synth, "Synth,Poly,Chord", "Fat,Classic,Big,Warm,Juicy,Analog,Creamy,Thick,Rich,Retro",
          { foot8, sawtooth, 215, 0 }, { foot8, square, 190, 6 }, { foot8, sawtooth, 150, -6 }, 0,
          { 120, 50, 70, 210, 0 }, { 5, 130, 120, 80 }, { 5, 130, 220, 80 }, { 120, wheelToFilter, 140, 0 }, plain },
        { Category::generic, "Tone,Patch,Sketch", "Plain,Simple,Clean,Basic,Pure,Raw,Bare,Neutral,Open,Starter",
          { foot8, sawtooth, 210, 0 }, { foot8, square, 150, 3 }, { foot8, triangle, 0, 0 }, 0,
          { 150, 20, 40, 220, 0 }, { 0, 100, 150, 50 }, { 0, 100, 230, 50 }, { 120, wheelToLfo, 100, 0 }, plain },

        // Rhythm: plucks and hits with fast decays, bells with long ones.
        { Category::sequence, "Seq,Arp Line,Pattern", "Tight,Bouncing,Driving,Ticking,Running,Plucky,Electric,Berlin,Clocked,Stepping",
          { foot8, sawtooth, 225, 0 }, { foot8, pulse, 150, 4 }, { foot8, triangle, 0, 0 }, 0,
          { 75, 130, 95, 200, 0 }, { 0, 55, 10, 35 }, { 0, 75, 30, 35 }, { 120, wheelToFilter, 150, 0 }, plain },
        { Category::percussion, "Drum,Tom,Zap", "Electro,Deep,Tight,Analog,Short,Hollow,Boomy,Punch,Knock,Dry",
          { foot8, triangle, 230, 0 }, { foot8, square, 0, 0 }, { foot8, triangle, 0, 0 }, 120,
          { 60, 90, 120, 180, 0 }, { 0, 35, 0, 30 }, { 0, 45, 0, 35 }, { 100, wheelToFilter, 80, 0 }, plain },
        { Category::bells, "Bells,Chime,Glock", "Crystal,Glass,Silver,Tiny,Temple,Winter,Clear,Distant,Icy,Music Box",
          { foot4, triangle, 220, 0 }, { foot2, triangle, 120, 0 }, { foot2, square, 0, 23 }, 0,
          { 170, 20, 60, 255, 0 }, { 0, 190, 30, 170 }, { 0, 200, 0, 190 }, { 150, wheelToLfo, 90, 0 }, fmFromOsc3 },
        { Category::ring, "Ring Mod,Clang,Metal", "Metallic,Gritty,Clanging,Robot,Iron,Alien,Bent,Broken,Harsh,Steel",
          { foot8, square, 210, 0 }, { foot4, triangle, 120, 31 }, { foot4, sawtooth, 0, 37 }, 0,
          { 140, 70, 50, 230, 0 }, { 0, 140, 80, 100 }, { 0, 150, 150, 110 }, { 160, wheelToOsc3, 150, 0 }, fmFromOsc3 },

        // Effects: noise, sweeps and motion from oscillator 3 as a slow modulator.
        { Category::motion, "Motion,Pulse,Wobble", "Rolling,Throbbing,Swirling,Beating,Running,Rocking,Busy,Tremolo,Swaying,Wavy",
          { foot8, sawtooth, 210, 0 }, { foot8, square, 170, 5 }, { foot8, triangle, 0, 0 }, 0,
          { 90, 140, 50, 190, 0 }, { 20, 160, 150, 120 }, { 20, 150, 225, 120 }, { 180, wheelToFilter, 210, 0 }, osc3AsLfo },
        { Category::noise, "Noise,Wind,Surf", "White,Pink,Breathing,Stormy,Hissing,Rushing,Ocean,Howling,Airy,Cold",
          { foot8, triangle, 0, 0 }, { foot8, triangle, 0, 0 }, { foot8, triangle, 0, 0 }, 230,
          { 90, 170, 60, 120, 0 }, { 170, 220, 120, 210 }, { 150, 200, 220, 210 }, { 50, wheelToFilter, 200, 0 }, osc3AsLfo },
        { Category::soundFx, "Sweep,Laser,Siren", "Space,Cosmic,Alien,Falling,Rising,Sci-Fi,Orbit,Radar,Warp,Robot",
          { foot4, sawtooth, 200, 0 }, { foot8, square, 150, 40 }, { foot8, triangle, 0, 0 }, 60,
          { 120, 150, 110, 180, 0 }, { 60, 230, 60, 200 }, { 10, 230, 180, 200 }, { 200, wheelToOsc3, 220, 90 }, fmFromOsc3 | osc3AsLfo },
    };

    // Linear search by category. An unknown category asserts in debug builds and falls back to the
    // first entry.
    const Archetype& archetypeOf (int category)
    {
        for (const auto& archetype : archetypes)
            if (archetype.category == category)
                return archetype;

        // Reaching this point means a theme names a category that has no archetype.
        jassertfalse;
        return archetypes[0];
    }

    // The archetypes of one bank, each filling an equal run of its slots in this order.
    using BankTheme = std::vector<int>;

    // Sixteen archetypes. A slot's archetype is theme[slot * size / recordsPerBank], so the bank
    // is cut into runs as equal as integer division allows, in list order.
    const BankTheme showcase    { Category::brightLead, Category::pads, Category::brass, Category::subBass,
                                  Category::strings, Category::organs, Category::sequence, Category::bells,
                                  Category::synth, Category::softLead, Category::resBass, Category::evolution,
                                  Category::piano, Category::sync, Category::vox, Category::soundFx };
    // With four entries and a bank of, say, 16 slots, slots 0–3 get sub bass, 4–7 soft bass, 8–11
    // bright bass and 12–15 res bass.
    const BankTheme basses      { Category::subBass, Category::softBass, Category::brightBass, Category::resBass };
    const BankTheme leads       { Category::softLead, Category::brightLead, Category::resLead, Category::sync,
                                  Category::classic, Category::interval, Category::instruments };
    const BankTheme padsStrings { Category::pads, Category::strings, Category::evolution, Category::vox, Category::harmonics };
    const BankTheme keysBrass   { Category::brass, Category::horn, Category::organs, Category::piano,
                                  Category::clav, Category::instruments, Category::generic };
    const BankTheme rhythm      { Category::sequence, Category::percussion, Category::bells, Category::interval,
                                  Category::ring, Category::motion };
    const BankTheme effects     { Category::soundFx, Category::noise, Category::motion, Category::evolution,
                                  Category::ring, Category::harmonics };
    const BankTheme synths      { Category::synth, Category::classic, Category::generic, Category::brightBass,
                                  Category::brightLead, Category::brass };

    // The list position of a theme is its bank number within the series.
    std::vector<BankTheme> themesOf (int series)
    {
        switch (series)
        {
            // Series 0 and series 4 have seven banks each; every other series listed here has one.
            case 0:  return { showcase, basses, leads, padsStrings, keysBrass, rhythm, effects };
            case 1:  return { basses };
            case 2:  return { leads };
            case 3:  return { padsStrings };
            case 4:  return { synths, leads, basses, padsStrings, rhythm, keysBrass, effects };
            case 5:  return { keysBrass };
            case 6:  return { rhythm };
            case 7:  return { effects };
            // An unknown series gives no themes, and buildSeries then returns an empty block.
            default: return {};
        }
    }

    // Series 4 keeps its later banks as whole edit-buffer dumps; every other bank as trimmed program dumps.
    bool usesEditBufferForm (int series, int bank)
    {
        // Bank 0 of series 4 still uses the program-dump form.
        return series == 4 && bank > 0;
    }

    //==============================================================================
    /** Hands out program names within one series: adjective and noun pairs of each
        archetype in turn, numbered once they are used up or taken by another archetype. */
    class NameMaker
    {
    public:
        // Each call uses the archetype's next adjective and noun pair, then appends a number if
        // that name is already taken anywhere in the series.
        juce::String nextName (const Archetype& archetype)
        {
            const auto nouns = juce::StringArray::fromTokens (archetype.nouns, ",", {});
            const auto adjectives = juce::StringArray::fromTokens (archetype.adjectives, ",", {});
            // Counts are kept per category, so an archetype that reappears in a later bank
            // continues its sequence instead of starting over.
            auto& count = namesMade[archetype.category];

            const auto pair = count++;
            // The noun changes fastest. With 3 nouns and 10 adjectives, pair 0 is "Deep Sub Bass",
            // pair 1 "Deep Sub" and pair 3 "Heavy Sub Bass". Pair 30 wraps back to "Deep Sub
            // Bass", which is then numbered.
            const auto base = adjectives[(pair / nouns.size()) % adjectives.size()] + " " + nouns[pair % nouns.size()];

            auto name = base;
            // Numbering starts at 2 and climbs until the name is free. The first use of a name
            // keeps it without a number.
            for (int number = 2; used.contains (name); ++number)
                name = base + " " + juce::String (number);

            // This is only a debug check. setName writes just the first nameLength characters, so
            // a longer name is cut short there.
            jassert (name.length() < ProgramLayout::nameLength);
            used.add (name);
            return name;
        }

    private:
        // Category to number of pairs handed out so far.
        std::map<int, int> namesMade;
        // Every name given out in this series, used for the collision check.
        juce::StringArray used;
    };

    //==============================================================================
    int limitToByte (int value)
    {
        // Every knob value is kept within 0–255.
        return juce::jlimit (0, 255, value);
    }

    int vary (juce::Random& random, int value, int spread)
    {
        // The range's end is exclusive, so the offset runs from -spread to +spread inclusive. For
        // example, 250 with spread 12 gives 238–262, and results above 255 clamp to 255.
        return limitToByte (value + random.nextInt (juce::Range<int> (-spread, spread + 1)));
    }

    // Times and levels move by more where they are large, so short stays short.
    int varyStage (juce::Random& random, int value)
    {
        // A stage of 0 moves by up to ±4 and then clamps at 0, so it only ever rises, by up to 4.
        // A stage of 200 moves by up to ±24.
        return vary (random, value, 4 + value / 10);
    }

    void setKnob (ProgramRecord& record, int index, int value)
    {
        // Only indices in the wide-value range take the byte-in-high-bits encoding.
        jassert (index >= ProgramLayout::firstWideValue && index <= ProgramLayout::lastWideValue);
        // The byte goes in the top 8 bits of a 16-bit value. For example, 200 becomes 200 << 8 =
        // 51200, which is stored as the int16 -14336.
        record.set (index, (juce::int16) (juce::uint16) (limitToByte (value) << 8));
    }

    void setSwitch (ProgramRecord& record, int index, bool on)
    {
        // Switches are stored as plain 0 or 1, not in the wide encoding.
        record.set (index, on ? 1 : 0);
    }

    void setName (ProgramRecord& record, const juce::String& name)
    {
        // Short names are padded with spaces to the full length.
        const auto padded = name.paddedRight (' ', ProgramLayout::nameLength);

        // Each character is stored as its own int16 in consecutive name slots.
        for (int k = 0; k < ProgramLayout::nameLength; ++k)
            record.set (ProgramLayout::nameIndex + k, (juce::int16) padded[k]);
    }

    ProgramRecord defaultProgram()
    {
        ProgramRecord record;
        // Unpacks the template, so any parameter that makeProgram does not set keeps the
        // template's value.
        unpackProgram (SysexMessages::defaultProgramTemplate().data(), sizeof (PackedProgram), record);
        return record;
    }

    void setOscillator (ProgramRecord& record, const Oscillator& osc, int octaveIndex, int waveIndex,
                        int levelIndex, int onIndex, juce::Random& random)
    {
        record.set (octaveIndex, (juce::int16) osc.footage);
        setKnob (record, waveIndex, vary (random, osc.wave, 12));
        // A positive level is moved by up to ±15. The knob and the on switch both follow the
        // archetype's level, not the jittered result.
        setKnob (record, levelIndex, osc.level > 0 ? vary (random, osc.level, 15) : 0);
        setSwitch (record, onIndex, osc.level > 0);
    }

    void setEnvelope (ProgramRecord& record, const Envelope& envelope, int attackIndex, juce::Random& random)
    {
        // This relies on decay, sustain and release sitting at the three indices right after
        // attack.
        setKnob (record, attackIndex,     varyStage (random, envelope.attack));
        setKnob (record, attackIndex + 1, varyStage (random, envelope.decay));
        setKnob (record, attackIndex + 2, varyStage (random, envelope.sustain));
        setKnob (record, attackIndex + 3, varyStage (random, envelope.release));
    }

    /** One program of the archetype: its settings, each moved a little by the random source. */
    ProgramRecord makeProgram (const Archetype& a, const juce::String& name, juce::Random& random)
    {
        // Oscillator 1's frequency knob is never written here, so it keeps the template's value.
        jassert (a.osc1.detune == 0);

        auto record = defaultProgram();

        setOscillator (record, a.osc1, osc1Octave, osc1Wave, osc1Level, osc1On, random);
        setOscillator (record, a.osc2, osc2Octave, osc2Wave, osc2Level, osc2On, random);
        setOscillator (record, a.osc3, osc3Octave, osc3Wave, osc3Level, osc3On, random);
        // For example, detune 5 gives 128 + 5 = 133, varied to 131–135.
        setKnob (record, osc2Frequency, vary (random, centre + a.osc2.detune, 2));
        setKnob (record, osc3Frequency, vary (random, centre + a.osc3.detune, 2));
        setKnob (record, noiseLevel, a.noise > 0 ? vary (random, a.noise, 15) : 0);
        setSwitch (record, noiseOn, a.noise > 0);
        // External audio is always off, whatever the template holds.
        setKnob (record, extAudioLevel, 0);
        setSwitch (record, extAudioOn, false);

        setSwitch (record, oscSync,         (a.flags & syncOsc2) != 0);
        setSwitch (record, osc3FM,          (a.flags & fmFromOsc3) != 0);
        // Oscillator 3 acts as a modulator only when both the keyboard-off switch and the
        // low-range switch are on, so both follow the same flag.
        setSwitch (record, osc3KeyboardOff, (a.flags & osc3AsLfo) != 0);
        setSwitch (record, osc3LowRange,    (a.flags & osc3AsLfo) != 0);

        // One brightness for the whole filter, so that cutoff and sweep move together.
        const auto brightness = random.nextInt (juce::Range<int> (-20, 21));
        // For example, a brightness of 20 on a cutoff of 115 gives 135 ± 8.
        setKnob (record, filterCutoff, vary (random, a.filter.cutoff + brightness, 8));
        setKnob (record, filterResonance, vary (random, a.filter.resonance, 15));
        // Half the brightness goes to the sweep. In the same example, an envelope amount of 0
        // gives 128 + 10 = 138 ± 8.
        setKnob (record, filterEnvAmount, vary (random, centre + a.filter.envAmount + brightness / 2, 8));
        setKnob (record, filterKeyboardAmount, vary (random, a.filter.keyTracking, 10));
        // The spacing is the only filter value left without jitter.
        setKnob (record, filterSpacing, centre + a.filter.spacing);
        setSwitch (record, filterHighPass, (a.flags & highPass) != 0);

        setEnvelope (record, a.filterEnv, filterAttack, random);
        setEnvelope (record, a.volumeEnv, volumeAttack, random);
        setSwitch (record, envelopeGateExternal, false);
        // Decided from the archetype's release before jitter. The basses (28–35) get off and the
        // leads (70) get on.
        setSwitch (record, releaseOn, a.volumeEnv.release >= 60);

        setKnob (record, lfoRate, vary (random, a.modulation.lfoRate, 20));
        setKnob (record, wheelAmount, vary (random, a.modulation.wheelAmount, 20));
        // The wheel target's value is written directly as the position of the destination switch.
        record.set (wheelDestination, (juce::int16) a.modulation.wheelTarget);
        setKnob (record, glideRate, a.modulation.glide > 0 ? vary (random, a.modulation.glide, 10) : 0);
        setSwitch (record, glideOn, a.modulation.glide > 0);

        // Without the legato flag, keyboard mode and glide mode keep the template's values.
        if ((a.flags & legato) != 0)
        {
            record.set (keyboardMode, 2);    // last key
            record.set (glideMode, 1);       // legato glide
        }

        // The category is written from the archetype, whatever the name says.
        record.set (ProgramLayout::categoryIndex, (juce::int16) a.category);
        setName (record, name);
        return record;
    }

    void appendRecord (juce::MemoryBlock& out, const ProgramRecord& record, int series, int bank, int slot)
    {
        // Both dump forms below are built from the same packed record.
        const auto packed = packProgram (record);

        if (usesEditBufferForm (series, bank))
        {
            // The whole edit-buffer message is used as the record, so its size must match the
            // record size exactly.
            const auto dump = SysexMessages::makeEditBufferDump (packed, 0);
            jassert (dump.getSize() == (size_t) VrelOrvBanks::recordBytes);
            out.append (dump.getData(), dump.getSize());
        }
        else
        {
            // A program dump without its leading F0 and its closing zeros and F7.
            const auto dump = SysexMessages::makeProgramDump (packed, slot, 0);
            // Checks the full message size. Then recordBytes bytes are copied from the second byte
            // on, which drops the leading F0.
            jassert (dump.getSize() == SysexMessages::programDumpSize);
            out.append (juce::addBytesToPointer (dump.getData(), 1), (size_t) VrelOrvBanks::recordBytes);
        }
    }
}

// The output is every bank's records in order, each bank holding recordsPerBank records of
// recordBytes bytes, followed by recordsPerBank names of nameLength bytes.
juce::MemoryBlock buildSeries (int series)
{
    const auto themes = themesOf (series);
    juce::MemoryBlock out;

    if (themes.empty())
        return out;

    // A fixed seed per series makes the output repeatable. Adding, removing or reordering random
    // draws in makeProgram changes every program that follows.
    juce::Random random (0x4b0e + series);
    // A single NameMaker serves the whole series, so names are unique across all of its banks.
    NameMaker names;
    juce::StringArray firstBankNames;

    for (int bank = 0; bank < (int) themes.size(); ++bank)
    {
        const auto& theme = themes[(size_t) bank];

        for (int slot = 0; slot < VrelOrvBanks::recordsPerBank; ++slot)
        {
            // Picks the theme entry for this slot's share of the bank, as described at the themes.
            const auto& archetype = archetypeOf (theme[(size_t) (slot * (int) theme.size() / VrelOrvBanks::recordsPerBank)]);
            const auto name = names.nextName (archetype);
            appendRecord (out, makeProgram (archetype, name, random), series, bank, slot);

            // Only the first bank's names feed the trailing table.
            if (bank == 0)
                firstBankNames.add (name);
        }
    }

    // The trailing name table lists the first bank.
    for (const auto& name : firstBankNames)
        out.append (name.paddedRight (' ', ProgramLayout::nameLength).toRawUTF8(), (size_t) ProgramLayout::nameLength);

    // An empty themes list has already returned an empty block above.
    return out;
}

// Builds one bank image per bank of series 0 and joins them in bank order. The trailing name table
// of the series data is not read here.
juce::MemoryBlock buildStartUpBankImages()
{
    constexpr int series = 0;
    // Series 0 is regenerated each time with the same seed, so the images match the exported
    // series.
    const auto data = buildSeries (series);
    juce::MemoryBlock images;

    for (int bank = 0; bank < VrelOrvBanks::numBanksInSeries (series); ++bank)
    {
        AutoBank image (bank);
        // Each bank's records start at bank * bankBytes within the series data.
        const auto* records = static_cast<const char*> (data.getData()) + bank * VrelOrvBanks::bankBytes;

        // Each slot's record is handed to the bank image at that slot.
        for (int slot = 0; slot < VrelOrvBanks::recordsPerBank; ++slot)
            image.storeDump (slot, records + slot * VrelOrvBanks::recordBytes, (size_t) VrelOrvBanks::recordBytes);

        // Exactly bankImageBytes bytes of each image are appended.
        images.append (image.getBankImage().getData(), (size_t) ProgramLayout::bankImageBytes);
    }

    return images;
}
}
