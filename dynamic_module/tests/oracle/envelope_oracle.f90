! The envelope statistics files read through gfortran's own run time, record
! by record in the layout the files are defined with, the reference for the
! statistics writer. Run in the folder that holds env_static.dat,
! env_process.dat and env_maxima.dat; prints one line a record: a label and
! the record's items, integers as they are and reals as their bit patterns
! (I0 of the 4-byte or 8-byte integer of the same bits), so that the reader
! compares them exactly. A record that cannot be read prints "BAD" and the
! label and ends the program; after the last record each file prints "END"
! when the file ends there and "EXTRA" when it goes on.
program envelope_oracle
  use, intrinsic :: iso_fortran_env, only: int32, int64, real32, real64, iostat_end
  implicit none
  integer(int32) :: h(5), nel, nnod, peak, counts(4), nstep, six
  real(real32) :: dt
  integer(int32), allocatable :: iv(:)
  real(real64), allocatable :: rv(:)
  integer :: g, j, nstel, nstnod

  ! env_static.dat
  open (10, file='env_static.dat', form='unformatted', access='sequential', status='old')
  call read_header('static.header')
  nel = h(1)
  nnod = h(2)
  call read_ints('static.kind', nel)
  call read_reals('static.coordinates', 3*nnod)
  call read_ints('static.ends', 2*nel)
  call read_reals('static.axial', nel)
  do g = 1, 3
    if (h(2 + g) > 0) then
      call read_reals('static.' // group_name(g) // '.resultant', 2*nel)
      call read_reals('static.' // group_name(g) // '.y', 2*nel)
      call read_reals('static.' // group_name(g) // '.z', 2*nel)
    end if
  end do
  call read_end()

  ! env_process.dat
  open (10, file='env_process.dat', form='unformatted', access='sequential', status='old')
  call read_header('process.header')
  read (10, err=90, end=90) nstep, six, dt
  print '(A,3(1X,I0))', 'process.count', nstep, six, transfer(dt, 0_int32)
  call read_reals('process.x', 6*nnod)
  call read_reals('process.y', 6*nnod)
  call read_reals('process.z', 6*nnod)
  call read_reals('process.axial', 6*nel)
  do g = 1, 3
    if (h(2 + g) > 0) then
      call read_reals('process.' // group_name(g) // '.resultant', 12*nel)
      call read_reals('process.' // group_name(g) // '.y', 12*nel)
      call read_reals('process.' // group_name(g) // '.z', 12*nel)
    end if
  end do
  call read_end()

  ! env_maxima.dat
  open (10, file='env_maxima.dat', form='unformatted', access='sequential', status='old')
  read (10, err=91, end=91) peak
  print '(A,1X,I0)', 'maxima.peak', peak
  if (peak == 1) then
    call read_header('maxima.header')
    read (10, err=92, end=92) counts
    print '(A,4(1X,I0))', 'maxima.counts', counts
    nstel = counts(1)
    nstnod = counts(2)
    call read_ints('maxima.maps', nnod + nel)
    if (nstnod > 0) then
      call read_reals('maxima.x', 15*nstnod)
      call read_reals('maxima.y', 15*nstnod)
      call read_reals('maxima.z', 15*nstnod)
      call read_reals('maxima.axial', 15*max(1, nstel))
    end if
    if (nstel > 0) then
      do g = 1, 3
        if (h(2 + g) > 0) then
          call read_reals('maxima.' // group_name(g) // '.resultant', 30*nstel)
          call read_reals('maxima.' // group_name(g) // '.y', 30*nstel)
          call read_reals('maxima.' // group_name(g) // '.z', 30*nstel)
        end if
      end do
      ! Without listed nodes the listed elements' axial peaks come last.
      if (nstnod == 0) call read_reals('maxima.axial', 15*nstel)
    end if
  end if
  call read_end()
  stop

90 print '(A)', 'BAD process.count'
  stop
91 print '(A)', 'BAD maxima.peak'
  stop
92 print '(A)', 'BAD maxima.counts'
  stop

contains

  function group_name(k) result(name)
    integer, intent(in) :: k
    character(len=:), allocatable :: name
    select case (k)
    case (1)
      name = 'moment'
    case (2)
      name = 'curvature'
    case default
      name = 'shear'
    end select
  end function group_name

  subroutine read_header(label)
    character(len=*), intent(in) :: label
    integer :: ios
    read (10, iostat=ios) h
    if (ios /= 0) call bad(label)
    print '(A,5(1X,I0))', label, h
  end subroutine read_header

  subroutine read_ints(label, n)
    character(len=*), intent(in) :: label
    integer, intent(in) :: n
    integer :: ios
    if (allocated(iv)) deallocate (iv)
    allocate (iv(n))
    read (10, iostat=ios) iv
    if (ios /= 0) call bad(label)
    print '(A,*(1X,I0))', label, iv
  end subroutine read_ints

  subroutine read_reals(label, n)
    character(len=*), intent(in) :: label
    integer, intent(in) :: n
    integer :: ios
    if (allocated(rv)) deallocate (rv)
    allocate (rv(n))
    read (10, iostat=ios) rv
    if (ios /= 0) call bad(label)
    print '(A,*(1X,I0))', label, (transfer(rv(j), 0_int64), j = 1, n)
  end subroutine read_reals

  subroutine read_end()
    integer :: ios, word
    read (10, iostat=ios) word
    if (ios == iostat_end) then
      print '(A)', 'END'
    else
      print '(A)', 'EXTRA'
    end if
    close (10)
  end subroutine read_end

  subroutine bad(label)
    character(len=*), intent(in) :: label
    print '(A,1X,A)', 'BAD', label
    stop
  end subroutine bad

end program envelope_oracle
