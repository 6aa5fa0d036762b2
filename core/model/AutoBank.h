#pragma once

#include "codec/PackedProgram.h"
#include "midi/AudioThreadLock.h"

#include <array>
#include <functional>

/** Text of a category number 0..31; the empty text for any other number. */
juce::String categoryName (int category);

/** The program under another name, stored as a slot stores names, and category. */
ProgramRecord renamedProgram (const ProgramRecord& program, const juce::String& name, int category);

/** The 144-byte default program template: a packed program followed by F7. */
juce::MemoryBlock makeDefaultProgram();

/** Holder of one bank image (128 programs, 400 bytes each, values low byte first)
    and one edit array. The model keeps eight for banks A to G and "H-XL" and a
    ninth whose edit array is the edit buffer and whose image holds the host programs.

    Any thread: every operation takes the holder's own short lock, so a dump
    stored on the MIDI-input thread never tears a program read on the message thread.
    The audio thread takes it too: under it bytes are only copied between the image or
    the edit array and storage that exists already, never allocated.
    Slot numbers outside 0..127 and inputs of the wrong size change nothing. */
class AutoBank final
{
public:
    explicit AutoBank (int bankIndex);

    int getBankIndex() const noexcept { return bankIndex; }
    juce::String getBankName() const;

    // Edit array
    ProgramRecord getEditProgram() const;
    void setEditProgram (const ProgramRecord& record);
    int getEditValue (int index) const;
    void setEditValue (int index, int value);
    int getEditCategory() const                 { return getEditValue (ProgramLayout::categoryIndex); }
    void setEditCategory (int category)         { setEditValue (ProgramLayout::categoryIndex, category); }
    int getTouchXController() const             { return getEditValue (83); }
    int getTouchYController() const             { return getEditValue (87); }
    int getTouchAController() const             { return getEditValue (91); }
    int getTouchGateController() const          { return getEditValue (94); }
    juce::String getEditBufferName() const;
    void setEditBufferName (const juce::String& name);
    /** How often the edit array took a whole program unlike the one it held (a program
        selected, a dump, a file); changes to single values do not count. */
    juce::uint32 getEditLoadCount() const;

    /** A program's values held without the heap. */
    using ProgramValues = std::array<juce::int16, ProgramLayout::numValues>;

    /** For the threads that must not allocate: a slot's values, all 0 for a slot
        outside 0..127, and the edit array set from such values. */
    ProgramValues getProgramValues (int slot) const noexcept;
    void setEditValues (const ProgramValues& values) noexcept;

    // Slots
    ProgramRecord getProgram (int slot) const;
    void storeProgram (int slot, const ProgramRecord& record);
    void loadProgramToEditBuffer (int slot);
    void storeEditBuffer (int slot);
    juce::MemoryBlock getProgramBytes (int slot) const;
    void setProgramBytes (int slot, const void* data, size_t size);
    int getCategory (int slot) const;
    void setCategory (int slot, int category);
    juce::String getCategoryName (int slot) const   { return categoryName (getCategory (slot)); }
    juce::String getProgramName (int slot) const;
    void setProgramName (int slot, const juce::String& name);

    // Whole image
    juce::MemoryBlock getBankImage() const;
    void setBankImage (const void* data, size_t size);
    void setBankFromStore (const void* storeData, size_t storeSize);
    void initialiseBank();
    void initialiseProgram (int slot);
    void loadFactoryBank (int series, int bankInSeries);

    // Dumps
    void setEditBufferFromDump (const void* dump, size_t size);
    void storeDump (int slot, const void* dump, size_t size);
    void importDumps (int slot, const juce::MemoryBlock& dump)   { storeDump (slot, dump.getData(), dump.getSize()); }
    void storePackedProgram (int slot, const PackedProgram& packed);
    PackedProgram packProgramSlot (int slot) const;
    juce::MemoryBlock buildEditBufferDump (juce::uint8 deviceByte) const;
    juce::MemoryBlock getEditBufferDump (juce::uint8 deviceByte) const   { return buildEditBufferDump (deviceByte); }
    juce::MemoryBlock buildBankProgramEditDump (int slot) const;
    juce::MemoryBlock getProgramDump (int slot) const               { return buildBankProgramEditDump (slot); }
    juce::MemoryBlock buildProgramDump (int slot, int programNumber, juce::uint8 deviceByte) const;
    juce::MemoryBlock exportBankDumps() const;

    /** True for a bank file: 128 records of 149 bytes, each an edit-buffer dump that
        starts F0 04 01, any device byte, type 02, and ends F7. Any thread. */
    static bool isBankFile (const void* data, size_t size) noexcept;

    /** Takes the 128 dumps of a bank file into the slots in order. Bytes that are
        no bank file change nothing and give false. */
    bool importRawBank (const void* data, size_t size);

    static constexpr size_t bankDumpsSize = 128 * 149;   // 19,072

    /** Called after every change to the bank image, on the thread that made it and
        outside the holder's lock. Set it before the holder is shared between threads. */
    std::function<void()> onImageChanged;

private:
    /** Makes a change to the bank image under the lock, then reports it outside the lock. */
    template <typename Change>
    void changeImage (Change&& change)
    {
        {
            const AudioThreadSpinLock::ScopedLockType sl (lock);
            change();
        }

        if (onImageChanged)
            onImageChanged();
    }

    static bool isSlot (int slot) noexcept   { return juce::isPositiveAndBelow (slot, ProgramLayout::programsPerBank); }
    ProgramValues readValues (int slot) const noexcept;   // lock held
    void writeSlot (int slot, const ProgramValues& values) noexcept;   // lock held
    /** A copy of bytes of the image, made under the lock into a block allocated before it. */
    juce::MemoryBlock copyOfImage (size_t offset, size_t size) const;

    const int bankIndex;
    AudioThreadSpinLock lock;
    std::array<juce::uint8, ProgramLayout::bankImageBytes> bankImage {};
    std::array<juce::int16, ProgramLayout::numValues> editValues {};
    juce::uint32 editLoads = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoBank)
};
